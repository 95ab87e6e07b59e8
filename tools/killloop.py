#!/usr/bin/env python3
"""Kills the game again and again while the bot plays, and checks the save after every kill.

Each round starts `scoop --headless --bot` on the same data folder, so progress carries over,
and ends it with SIGKILL: every other round at a random moment from outside, the rest from
inside at a chosen write of the save system (SCOOP_SAVE_FAULTS=kill-at=N:phase), which lands on
purchases as well as on every other save. After each kill the save file must be readable by the
independent reader (tools/saveinspect.py), no file may have been set aside as damaged, the
player's wealth (money plus everything it has bought) may not fall, and stars and the highest
unlocked level may not go down. A last run that is not killed must remove the temporary file a
kill left behind.

usage: killloop.py --scoop BINARY [--kills 50] [--seed 1] [--work DIR]

Prints one line of JSON with the figures and exits 1 on any violation.
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import saveinspect  # noqa: E402

PHASES = ("before-write", "mid-write", "before-rename", "after-rename")
# Price of level L of each kind: factor * L * L + base.
PRICES = {"speed": (15, 10), "capacity": (20, 15), "income": (25, 20)}


def paid_for(levels_of_kind, factor, base):
    """Money spent to reach a level one at a time; a bundle pays less, so this only grows."""
    return sum(factor * l * l + base for l in range(levels_of_kind))


def wealth(m):
    total = m["money"] + (m["startPrice"] - m["remainingMoney"])
    for truck in ("1", "2"):
        for kind, (factor, base) in PRICES.items():
            total += paid_for(m[kind + "Level" + truck], factor, base)
    return total


def read_save(path):
    with open(path, "rb") as f:
        return saveinspect.parse(f.read())["members"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--scoop", required=True)
    ap.add_argument("--kills", type=int, default=50)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work")
    ap.add_argument("--max-delay", type=float, default=1.0, help="longest wait before an outside kill (s)")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="scoop-killloop-")
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    save = os.path.join(data, "data.qnd")
    env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_VIDEODRIVER="dummy")
    env.pop("SCOOP_SAVE_FAULTS", None)

    figures = {"kills": 0, "outsideKills": 0, "injectedKills": 0, "tornFiles": 0, "lostPurchases": 0,
               "progressLost": 0, "damagedFiles": 0, "roundsWithPurchases": 0, "leftoverTemp": 0}
    problems = []
    previous = None
    start = time.monotonic()
    for round_ in range(args.kills):
        cmd = [args.scoop, "--headless", "--bot", "--seconds", "3600", "--seed", str(rng.randrange(2**32)),
               "--data-dir", data]
        round_env = dict(env)
        injected = round_ % 2 == 1
        if injected:
            # The first writes of a run are the start's own; purchases come later.
            round_env["SCOOP_SAVE_FAULTS"] = "kill-at=%d:%s" % (rng.randint(1, 20), rng.choice(PHASES))
        proc = subprocess.Popen(cmd, env=round_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        from_outside = False
        try:
            # An injected kill that is not reached in time is made from outside.
            proc.wait(timeout=3.0 if injected else rng.uniform(0.05, args.max_delay))
        except subprocess.TimeoutExpired:
            from_outside = True
            proc.send_signal(signal.SIGKILL)
            proc.wait()
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        if proc.returncode != -signal.SIGKILL:
            problems.append("round %d: exit %s, not a kill: %s" % (round_, proc.returncode, err[-400:]))
            continue
        figures["kills"] += 1
        figures["outsideKills" if from_outside else "injectedKills"] += 1
        if "ERROR: AddressSanitizer" in err or "runtime error:" in err:
            problems.append("round %d: sanitizer report: %s" % (round_, err[-400:]))

        kept = [n for n in os.listdir(data) if ".damaged-" in n]
        if kept:
            figures["damagedFiles"] = len(kept)
            problems.append("round %d: a kill left a file set aside as damaged: %s" % (round_, kept))
            break
        if not os.path.exists(save):
            if previous is not None:
                figures["tornFiles"] += 1
                problems.append("round %d: the save file is gone" % round_)
            continue
        try:
            now = read_save(save)
        except Exception as e:  # noqa: BLE001 - any failure to read is a torn file
            figures["tornFiles"] += 1
            problems.append("round %d: the save is torn: %s" % (round_, e))
            break
        if previous is not None:
            if wealth(now) < wealth(previous):
                figures["lostPurchases"] += 1
                problems.append("round %d: wealth fell from %d to %d (money %d -> %d)" %
                                (round_, wealth(previous), wealth(now), previous["money"], now["money"]))
            bought = sum(now[k + "Level" + t] for k in PRICES for t in "12")
            if bought > sum(previous[k + "Level" + t] for k in PRICES for t in "12"):
                figures["roundsWithPurchases"] += 1
            if now["maxReachedLvl"] < previous["maxReachedLvl"] or any(
                    a < b for a, b in zip(now["levelsStars"], previous["levelsStars"])):
                figures["progressLost"] += 1
                problems.append("round %d: stars or the unlocked level went down" % round_)
        previous = now

    # A run that is not killed starts by removing what a cut write left, and ends cleanly.
    done = subprocess.run([args.scoop, "--headless", "--frames", "30", "--data-dir", data], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if done.returncode != 0:
        problems.append("the last run failed: %s" % done.stderr.decode(errors="replace")[-400:])
    if os.path.exists(save + ".tmp"):
        figures["leftoverTemp"] = 1
        problems.append("a temporary file was left after a clean run")
    try:
        read_save(save)
    except Exception as e:  # noqa: BLE001
        problems.append("the save after the last run: %s" % e)

    figures["seconds"] = round(time.monotonic() - start, 1)
    print(json.dumps(figures))
    for p in problems:
        print("killloop: " + p, file=sys.stderr)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
