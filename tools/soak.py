#!/usr/bin/env python3
"""Plays levels with the bot under a sanitizer build and fails on any report or crash.

usage: soak.py --scoop BINARY [--levels 0-23 | --levels 5] [--seconds 30]

Each level is played from a fresh data folder for the given simulated seconds. A run must exit
0 and print its summary line; anything AddressSanitizer or UndefinedBehaviorSanitizer writes
counts as a report. Prints one line of JSON with the figures and exits 1 on any report.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: UndefinedBehaviorSanitizer")


def levels_of(text):
    if "-" in text:
        first, last = text.split("-", 1)
        return list(range(int(first), int(last) + 1))
    return [int(text)]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scoop", required=True)
    ap.add_argument("--levels", default="0-23")
    ap.add_argument("--seconds", type=float, default=30.0)
    args = ap.parse_args()

    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="dummy")
    env.pop("SCOOP_SAVE_FAULTS", None)
    figures = {"levels": 0, "simulatedSeconds": 0.0, "reports": 0, "failures": 0, "piecesCollected": 0}
    problems = []
    start = time.monotonic()
    for level in levels_of(args.levels):
        data = tempfile.mkdtemp(prefix="scoop-soak-")
        try:
            run = subprocess.run([args.scoop, "--headless", "--bot", "--level", str(level), "--seconds",
                                  str(args.seconds), "--data-dir", data], env=env, capture_output=True,
                                 timeout=600)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        err = run.stderr.decode(errors="replace")
        figures["levels"] += 1
        reports = sum(err.count(m) for m in MARKERS[:3])
        figures["reports"] += reports
        if reports or run.returncode != 0:
            figures["failures"] += 1
            problems.append("level %d: exit %d: %s" % (level, run.returncode, err[-1500:]))
            continue
        summary = json.loads(run.stdout.decode().strip().splitlines()[-1])
        figures["simulatedSeconds"] += summary["simulatedSeconds"]
        figures["piecesCollected"] += summary["piecesCollected"]
        if summary["scene"] != level:
            problems.append("level %d: the run ended in scene %d" % (level, summary["scene"]))
    figures["seconds"] = round(time.monotonic() - start, 1)
    print(json.dumps(figures))
    for p in problems:
        print("soak: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
