#!/usr/bin/python3
"""Plays the whole game headless with the player bot and draws what happened.

    tools/playreport/playreport.py [--seconds 7200] [--seed 1] [--out docs/playthrough.png]
                                   [--map LEVEL [--map-out FILE]]

Runs `scoop --headless --bot --until-cleared --trace FILE` from a fresh save, then draws money, stars and
upgrade levels over time with the level boundaries marked, and prints the per-level table
(time, money earned and spent, upgrades, stars) as Markdown, and how far apart the upgrade
purchases and the visits to the upgrade area came. With --map LEVEL (1 to 24) it also draws
where the truck drove on that level over the level's map (roads, blocks, houses, trees and the
game's places, from its scene file): a designer's check that roads and corners play as meant.
Needs the release build (`scripts/build release`) and Debian's python3-matplotlib.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def run_game(exe, seconds, seed, data_dir, trace, every):
    cmd = [exe, "--headless", "--bot", "--until-cleared", "--seconds", str(seconds), "--seed", str(seed),
           "--data-dir", data_dir, "--trace", trace, "--trace-every", str(every)]
    done = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"playreport: {' '.join(cmd)} failed ({done.returncode}): {done.stderr.strip()}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def read_trace(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            try:
                rows.append(json.loads(line))
            except json.JSONDecodeError as e:
                sys.exit(f"playreport: {path}:{n}: {e}")
    if not rows:
        sys.exit(f"playreport: {path}: no samples")
    return rows


def levels(rows):
    """One entry per stretch of play on one scene, in the order played."""
    out = []
    for r in rows:
        if not out or out[-1]["scene"] != r["scene"]:
            out.append({"scene": r["scene"], "start": r["t"], "first": r, "last": r})
        out[-1]["last"] = r
    for k, seg in enumerate(out):
        end = out[k + 1]["first"] if k + 1 < len(out) else seg["last"]
        seg["end"] = end["t"]
        seg["earned"] = end["earned"] - seg["first"]["earned"]
        seg["spent"] = end["spent"] - seg["first"]["spent"]
        seg["upgrades"] = sum(end["levels"]) - sum(seg["first"]["levels"])
        seg["stars"] = seg["last"]["levelStars"]
    return out


def upgrade_spacing(rows, visit_gap):
    """The times of upgrade purchases, and of visits to the upgrade area: purchases less than
    `visit_gap` seconds after the one before belong to the same visit."""
    purchases = []
    for before, now in zip(rows, rows[1:]):
        gained = sum(now["levels"]) - sum(before["levels"])
        purchases += [now["t"]] * max(0, gained)
    visits = []
    for k, t in enumerate(purchases):
        if k == 0 or t - purchases[k - 1] >= visit_gap:
            visits.append(t)
    return purchases, visits


def mean_gap(times):
    return (times[-1] - times[0]) / (len(times) - 1) if len(times) > 1 else None


VISIT_GAP = 10.0  # seconds: purchases closer together than this are one visit


def spacing_line(rows):
    purchases, visits = upgrade_spacing(rows, VISIT_GAP)
    if len(visits) < 2:
        return f"upgrades: {len(purchases)} bought, too few to space"
    gaps = [b - a for a, b in zip(visits, visits[1:])]
    return (f"upgrades: {len(purchases)} bought in {rows[-1]['t'] / 60:.1f} min of play, "
            f"one every {mean_gap(purchases):.0f} s on average; "
            f"{len(visits)} shopping visits (purchases within {VISIT_GAP:.0f} s as one), one every "
            f"{mean_gap(visits) / 60:.1f} min on average, the longest wait {max(gaps) / 60:.1f} min")


def table(segments):
    lines = ["| level | scene | minutes | earned | spent | upgrades | stars |",
             "|---:|---:|---:|---:|---:|---:|---:|"]
    for k, s in enumerate(segments):
        lines.append(f"| {k + 1} | {s['scene']} | {(s['end'] - s['start']) / 60:.1f} | {s['earned']} | "
                     f"{s['spent']} | {s['upgrades']} | {s['stars']} |")
    return "\n".join(lines)


def draw(rows, segments, out, title):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    minutes = [r["t"] / 60 for r in rows]
    fig, (money, stars, upgrades) = plt.subplots(3, 1, figsize=(12, 9), sharex=True,
                                                 gridspec_kw={"height_ratios": [3, 2, 3]})
    money.plot(minutes, [r["money"] for r in rows], color="#2e8b57", label="money held")
    money.plot(minutes, [r["earned"] for r in rows], color="#d4a017", label="money earned in all")
    money.set_ylabel("money")
    money.legend(loc="upper left")
    stars.plot(minutes, [r["stars"] for r in rows], color="#e0a000", label="stars over all levels")
    stars.plot(minutes, [r["maxReachedLvl"] for r in rows], color="#4169e1", label="highest unlocked level")
    stars.set_ylabel("count")
    stars.legend(loc="upper left")
    names = ("speed", "capacity", "income")
    colours = ("#1f77b4", "#2ca02c", "#ff7f0e")
    for truck, style in ((0, "-"), (1, "--")):
        for k, (name, colour) in enumerate(zip(names, colours)):
            upgrades.plot(minutes, [r["levels"][truck * 3 + k] for r in rows], style, color=colour,
                          label=f"{name} ({'shovel' if truck == 0 else 'claw'} truck)")
    upgrades.set_ylabel("upgrade level")
    upgrades.set_xlabel("minutes of play")
    upgrades.legend(loc="upper left", ncol=2, fontsize="small")
    for ax in (money, stars, upgrades):
        for s in segments[1:]:
            ax.axvline(s["start"] / 60, color="#999999", linewidth=0.6, linestyle=":")
        ax.grid(True, alpha=0.25)
    for s in segments:
        money.annotate(str(s["scene"] + 1), ((s["start"] + s["end"]) / 120, 1.0), xycoords=("data", "axes fraction"),
                       ha="center", va="bottom", fontsize=7, color="#555555")
    fig.suptitle(title)
    fig.tight_layout()
    fig.savefig(out, dpi=100)


def scene_boxes(scene_file):
    """The level's map from its scene file: (kind, x, z, width, depth, yaw) for the ground pieces,
    roads, blocks and houses, (x, z, radius) for the tree crowns, and {name: (x, z)} for the game's
    places."""
    with open(scene_file, encoding="utf-8") as f:
        scene = json.load(f)
    roots = {n["name"]: n for n in scene["nodes"]}
    boxes, crowns, places = [], [], {}

    def box(kind, n, size=None):
        x, _, z = n.get("position", [0, 0, 0])
        sx, _, sz = size or n.get("scale") or n.get("overrides", {}).get(".", {}).get("scale", [1, 1, 1])
        boxes.append((kind, x, z, sx, sz, n.get("rotation", [0, 0, 0])[1]))

    for group in roots.get("World", {}).get("children", []):
        if group["name"] == "Ground":
            box("ground", group)
        for n in group.get("children", []):
            if group["name"] == "Roads":
                box("road", n)
            elif group["name"] == "Blocks":
                box("park" if n["name"].startswith("Park") else "plaza", n)
            elif group["name"] == "Houses":
                box("house", n)
            elif group["name"] == "Trees":
                x, _, z = n["position"]
                crowns.append((x, z, 1.1 * n.get("scale", [1, 1, 1])[0]))
    for name, label in (("Recycler", "recycler"), ("MoneySpot", "money"), ("UpgradeArea", "upgrades"),
                        ("WorldMapAccess", "map")):
        if name in roots:
            x, _, z = roots[name].get("position", [0, 0, 0])
            places[label] = (x, z)
    for bay, label in (("ShovelTruckBay", "shovel bay"), ("ClawTruckBay", "claw bay")):
        for n in roots.get("TruckChanges", {}).get("children", []):
            if n["name"] == bay:
                x, _, z = n.get("position", [0, 0, 0])
                places[label] = (x, z)
    return boxes, crowns, places


def draw_map(rows, level, out):
    """Where the truck drove on one level (every stretch of play on it), over its map."""
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Circle, Rectangle
    from matplotlib.transforms import Affine2D

    with open(os.path.join(ROOT, "content", "scenes.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    if not 1 <= level <= len(scenes):
        sys.exit(f"playreport: --map {level}: the game has levels 1 to {len(scenes)}")
    boxes, crowns, places = scene_boxes(os.path.join(ROOT, "content", scenes[level - 1]))
    path = [r for r in rows if r["scene"] == level - 1 and "x" in r]
    if not path:
        sys.exit(f"playreport: --map {level}: the trace has no rows on that level")
    colours = {"ground": "#b9d98c", "road": "#8a8d94", "park": "#8fc46a", "plaza": "#d8d2c4", "house": "#c0604f"}
    fig, ax = plt.subplots(figsize=(10, 10 * 0.75))
    for kind in ("ground", "plaza", "park", "road", "house"):
        for k, x, z, w, d, yaw in boxes:
            if k != kind:
                continue
            # The scene turns about +y: seen from above with z up the page, that is clockwise.
            turn = Affine2D().rotate_deg_around(x, z, -yaw) + ax.transData
            ax.add_patch(Rectangle((x - w / 2, z - d / 2), w, d, facecolor=colours[k], edgecolor="none", transform=turn))
    for x, z, r in crowns:
        ax.add_patch(Circle((x, z), r, facecolor="#3d7a3a", edgecolor="none", alpha=0.8))
    xs, zs, ts = [r["x"] for r in path], [r["z"] for r in path], [r["t"] for r in path]
    ax.plot(xs, zs, color="#1a1a1a", linewidth=0.6, alpha=0.5)
    dots = ax.scatter(xs, zs, c=[(t - ts[0]) / 60 for t in ts], cmap="viridis", s=6, zorder=3)
    fig.colorbar(dots, ax=ax, label="minutes on the level", shrink=0.8)
    for name, (x, z) in places.items():
        ax.plot(x, z, marker="s", color="#ffffff", markeredgecolor="#000000", markersize=7, zorder=4)
        ax.annotate(name, (x, z), xytext=(5, 5), textcoords="offset points", fontsize=8, zorder=4)
    ground = next(b for b in boxes if b[0] == "ground")
    ax.set_xlim(-ground[3] / 2, ground[3] / 2)
    ax.set_ylim(-ground[4] / 2, ground[4] / 2)
    ax.set_aspect("equal")
    ax.set_xlabel("x (m, east)")
    ax.set_ylabel("z (m, north)")
    minutes = (path[-1]["t"] - path[0]["t"]) / 60
    steps = sorted(b - a for a, b in zip(ts, ts[1:]))
    ax.set_title(f"Level {level}: where the truck drove, {minutes:.1f} min, a point every "
                 f"{steps[len(steps) // 2] if steps else 0:.2f} s")
    fig.tight_layout()
    fig.savefig(out, dpi=100)
    plt.close(fig)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--seconds", type=float, default=7200)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "playthrough.png"))
    p.add_argument("--trace", help="draw this trace instead of playing")
    p.add_argument("--map", type=int, metavar="LEVEL", help="also draw where the truck drove on this level (1 to 24)")
    p.add_argument("--map-out", help="the drive map's file (default docs/drive-map-LEVEL.png)")
    args = p.parse_args(argv)
    with tempfile.TemporaryDirectory(prefix="playreport-") as tmp:
        trace = args.trace
        summary = None
        if not trace:
            if not os.access(args.exe, os.X_OK):
                sys.exit(f"playreport: {args.exe} not found; run scripts/build release first")
            trace = os.path.join(tmp, "trace.jsonl")
            # A drive map wants the path in finer steps than the money.
            every = 0.25 if args.map else 1.0
            summary = run_game(args.exe, args.seconds, args.seed, os.path.join(tmp, "data"), trace, every)
        rows = read_trace(trace)
    segments = levels(rows)
    last = rows[-1]
    spacing = spacing_line(rows)
    title = (f"Playthrough, seed {args.seed}: {len(segments)} levels in {last['t'] / 60:.0f} min, "
             f"{last['stars']} stars, {min(last['maxReachedLvl'] + 1, 24)} of 24 levels unlocked\n"
             + textwrap.fill(spacing, 105))
    draw(rows, segments, args.out, title)
    print(table(segments))
    print(spacing)
    if summary:
        print(json.dumps(summary))
    print(f"playreport: wrote {args.out}", file=sys.stderr)
    if args.map:
        out = args.map_out or os.path.join(ROOT, "docs", f"drive-map-{args.map:02d}.png")
        draw_map(rows, args.map, out)
        print(f"playreport: wrote {out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
