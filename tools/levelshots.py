#!/usr/bin/python3
"""Draws the contact sheet of the 24 levels' starts: each level opened in the window as the world
map opens it, a screenshot taken while its opening view shows, all of them on one picture with
each level's number, name and town style under it.

    tools/levelshots.py [--scoop build/release/scoop] [--out docs/levels.png] [--frames 40]

The save it plays from has the tutorial passed (a short headless run of the first level makes it),
so level 1 shows its plain start. Without a DISPLAY it starts an Xvfb of its own. Uses Debian's
python3-pil; run it with /usr/bin/python3.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
COLUMNS = 6
TILE = (216, 384)  # four tenths of the window's 540 x 960
CAPTION = 42


def levels():
    folder = os.path.join(ROOT, "content", "levels")
    out = []
    for name in sorted(n for n in os.listdir(folder) if n.startswith("level_") and n.endswith(".json")):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            doc = json.load(f)
        look = doc.get("look", {"style": "suburb", "palette": "maple"})
        out.append((doc["name"], look["style"], doc["night"]))
    return out


def own_display():
    """An Xvfb on the first free display number from 20 on, and its process."""
    for n in range(20, 100):
        if os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "720x1280x24"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return f":{n}", proc
            time.sleep(0.1)
        proc.kill()
    raise RuntimeError("no free X display for Xvfb")


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--scoop", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "levels.png"))
    p.add_argument("--frames", type=int, default=40)
    args = p.parse_args(argv)
    if not os.access(args.scoop, os.X_OK):
        print(f"levelshots: {args.scoop} not found; build it with scripts/build release scoop", file=sys.stderr)
        return 1
    xvfb = None
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    if not env.get("DISPLAY"):
        env["DISPLAY"], xvfb = own_display()
    tmp = tempfile.mkdtemp(prefix="levelshots-")
    try:
        seed = os.path.join(tmp, "seed")
        subprocess.run([args.scoop, "--headless", "--bot", "--level", "0", "--seconds", "90", "--data-dir", seed],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        info = levels()
        rows = (len(info) + COLUMNS - 1) // COLUMNS
        sheet = Image.new("RGB", (COLUMNS * TILE[0], rows * (TILE[1] + CAPTION)), (24, 26, 32))
        draw = ImageDraw.Draw(sheet)
        font = ImageFont.truetype(FONT, 15)
        small = ImageFont.truetype(FONT, 12)
        for i, (name, style, night) in enumerate(info):
            data = os.path.join(tmp, f"data{i}")
            shutil.copytree(seed, data)
            shot = os.path.join(tmp, f"level{i}.png")
            subprocess.run([args.scoop, "--level", str(i), "--frames", str(args.frames), "--screenshot", shot,
                            "--data-dir", data], check=True, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            x, y = (i % COLUMNS) * TILE[0], (i // COLUMNS) * (TILE[1] + CAPTION)
            sheet.paste(Image.open(shot).convert("RGB").resize(TILE), (x, y))
            draw.text((x + 8, y + TILE[1] + 4), f"{i + 1}  {name}", fill=(240, 240, 240), font=font)
            where = {"oldtown": "old town"}.get(style, style) + (", night" if night else "")
            draw.text((x + 8, y + TILE[1] + 23), where, fill=(170, 176, 190), font=small)
            print(f"levelshots: {i + 1:2d} {name}")
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        # Flat colours: a palette of 256 keeps the picture small for the repository.
        sheet.quantize(colors=256).save(args.out, optimize=True)
        print(f"levelshots: wrote {args.out}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
        if xvfb:
            xvfb.terminate()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
