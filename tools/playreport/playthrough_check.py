#!/usr/bin/python3
"""Plays the whole game twice from fresh saves with the same seed and checks the final saves.

    tools/playreport/playthrough_check.py [--exe build/release/scoop] [--seconds 7200] [--seed 1]

Each run is `scoop --headless --bot --until-cleared`: tutorial, every level by the world map,
the claw truck. The save is read with the independent reader (tools/saveinspect.py) and must
show every level unlocked (maxReachedLvl 23 or more), two stars or more on every level and the
claw truck bought; the two runs' saves must be the same to the byte. No interstitial may have
come up outside a natural break (the summary's interstitials.elsewhere). Exit 1 on a failure.

Both runs are recorded (--record); when the check fails, the recordings are kept in
build/playthrough-failed/ to be watched (`scoop --replay FILE`) or compared frame by frame
(tools/replays/replayinspect.py A B --compare), and the first frame where the runs went apart is
named when their saves differ.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def start(exe, seconds, seed, data, record):
    cmd = [exe, "--headless", "--bot", "--until-cleared", "--seconds", str(seconds), "--seed", str(seed),
           "--data-dir", data, "--record", record]
    return subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def read_save(path):
    done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "saveinspect.py"), path],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        return None, done.stderr.strip()
    return json.loads(done.stdout)["members"], ""


def first_difference(recordings):
    done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "replays", "replayinspect.py"), *recordings,
                           "--compare"], capture_output=True, text=True, check=False)
    if done.returncode != 0 or not done.stdout.strip():
        return ""
    found = json.loads(done.stdout)
    if found.get("firstDifferentFrame") is None:
        return "; their recordings hold the same frames"
    return "; they went apart at frame %d (%.2f s), in their %s" % (found["firstDifferentFrame"], found["seconds"],
                                                                  found["differs"])


def keep(recordings):
    """The failed runs' recordings, kept where the build is, to be watched."""
    kept = os.path.join(ROOT, "build", "playthrough-failed")
    os.makedirs(kept, exist_ok=True)
    for r in recordings:
        if os.path.exists(r):
            shutil.copy(r, kept)
    print(f"playthrough: the runs' recordings are in {kept}; watch one with "
          f"build/release/scoop --replay {os.path.join(kept, 'run1.scooprec')}", file=sys.stderr)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--seconds", type=float, default=7200)
    p.add_argument("--seed", type=int, default=1)
    args = p.parse_args(argv)
    if not os.access(args.exe, os.X_OK):
        print(f"playthrough: {args.exe} not found; build it with scripts/build release scoop", file=sys.stderr)
        return 1
    failures = []
    with tempfile.TemporaryDirectory(prefix="playthrough-") as tmp:
        dirs = [os.path.join(tmp, f"run{k}") for k in range(2)]
        recordings = [os.path.join(tmp, f"run{k + 1}.scooprec") for k in range(2)]
        runs = [start(args.exe, args.seconds, args.seed, d, r) for d, r in zip(dirs, recordings)]
        outputs = [r.communicate() for r in runs]
        for k, (r, (out, err)) in enumerate(zip(runs, outputs)):
            if r.returncode != 0:
                failures.append(f"run {k + 1} exited with {r.returncode}: {err.strip()}")
        if not failures:
            summary = json.loads(out.strip().splitlines()[-1])
            print("playthrough: " + json.dumps(summary, sort_keys=True))
            saves = [os.path.join(d, "data.qnd") for d in dirs]
            record, error = read_save(saves[0])
            if record is None:
                failures.append(f"the save does not read back: {error}")
            else:
                stars = record["levelsStars"]
                minutes = summary.get("simulatedSeconds", 0) / 60
                print(f"playthrough: {minutes:.1f} simulated minutes, maxReachedLvl {record['maxReachedLvl']}, "
                      f"stars {stars}, claw bought {record['isClawBuyed']}")
                if record["maxReachedLvl"] < 23:
                    failures.append(f"maxReachedLvl is {record['maxReachedLvl']}, below 23")
                low = [i + 1 for i, s in enumerate(stars) if s < 2]
                if low:
                    failures.append(f"levels with fewer than two stars: {low}")
                if not record["isClawBuyed"]:
                    failures.append("the claw truck was not bought")
            ads = summary.get("interstitials", {})
            print(f"playthrough: interstitials {ads.get('upgradeArea', 0)} in the upgrade area, "
                  f"{ads.get('levelEnd', 0)} at a level's end, {ads.get('elsewhere', 0)} elsewhere")
            if ads.get("elsewhere", 0) != 0:
                failures.append(f"{ads['elsewhere']} interstitials came up outside a natural break")
            with open(saves[0], "rb") as a, open(saves[1], "rb") as b:
                if a.read() != b.read():
                    failures.append("two runs with the same seed left different saves" + first_difference(recordings))
        if failures:
            keep(recordings)
    for f in failures:
        print(f"playthrough: FAILED: {f}", file=sys.stderr)
    print(f"playthrough: {0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
