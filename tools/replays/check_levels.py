#!/usr/bin/python3
"""Records ten minutes of the bot's play on levels 1, 12 and 24 and plays each recording back.

    tools/replays/check_levels.py [--exe build/release/scoop] [--seconds 600] [--levels 0 11 23]

Every replay must end with the recorded frames, summary and save file (`scoop --replay` says so
with exit code 0). The runs go side by side. Exit 1 on a failure.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def side_by_side(commands):
    procs = [subprocess.Popen(c, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True) for c in commands]
    return [(p.wait(), p.stderr.read().strip()) for p in procs]


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--seconds", type=float, default=600)
    p.add_argument("--levels", type=int, nargs="+", default=[0, 11, 23], help="scene indices")
    args = p.parse_args(argv)
    failures = []
    with tempfile.TemporaryDirectory(prefix="scoop-levels-") as tmp:
        files = {level: os.path.join(tmp, "level%d.scooprec" % (level + 1)) for level in args.levels}
        recorded = side_by_side([[args.exe, "--headless", "--bot", "--jitter", str(level + 1), "--level", str(level),
                                  "--seconds", str(args.seconds), "--data-dir", os.path.join(tmp, "d%d" % level),
                                  "--record", files[level]] for level in args.levels])
        for level, (code, err) in zip(args.levels, recorded):
            if code != 0:
                failures.append("level %d: the recorded run exited %d: %s" % (level + 1, code, err))
        replayed = side_by_side([[args.exe, "--headless", "--replay", files[level]] for level in args.levels
                                 if os.path.exists(files[level])])
        for level, (code, err) in zip([lv for lv in args.levels if os.path.exists(files[lv])], replayed):
            verdict = err.splitlines()[-1] if err else ""
            if code != 0:
                failures.append("level %d: %s" % (level + 1, err))
            else:
                print("replays: level %d, %g s: %s" % (level + 1, args.seconds, verdict.replace("scoop: replay: ", "")))
    for f in failures:
        print("replays: FAILED: %s" % f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
