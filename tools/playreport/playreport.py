#!/usr/bin/python3
"""Plays the whole game headless with the player bot and draws what happened.

    tools/playreport/playreport.py [--seconds 7200] [--seed 1] [--out docs/playthrough.png]

Runs `scoop --headless --bot --until-cleared --trace FILE` from a fresh save, then draws money, stars and
upgrade levels over time with the level boundaries marked, and prints the per-level table
(time, money earned and spent, upgrades, stars) as Markdown, and how far apart the upgrade
purchases and the visits to the upgrade area came. Needs the release build
(`scripts/build release`) and Debian's python3-matplotlib.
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


def run_game(exe, seconds, seed, data_dir, trace):
    cmd = [exe, "--headless", "--bot", "--until-cleared", "--seconds", str(seconds), "--seed", str(seed),
           "--data-dir", data_dir, "--trace", trace]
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


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--seconds", type=float, default=7200)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "playthrough.png"))
    p.add_argument("--trace", help="draw this trace instead of playing")
    args = p.parse_args(argv)
    with tempfile.TemporaryDirectory(prefix="playreport-") as tmp:
        trace = args.trace
        summary = None
        if not trace:
            if not os.access(args.exe, os.X_OK):
                sys.exit(f"playreport: {args.exe} not found; run scripts/build release first")
            trace = os.path.join(tmp, "trace.jsonl")
            summary = run_game(args.exe, args.seconds, args.seed, os.path.join(tmp, "data"), trace)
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
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
