#!/usr/bin/python3
"""Records the replay corpus in tests/replays again, on purpose, with the current build and content.

    tools/replays/record_corpus.py [--exe build/release/scoop] [--only NAME ...] [--out tests/replays]

Each case is played by the headless bot with a human's hand (--jitter: timing and direction
noise, rests), from a start save that the bot plays itself into first (the prelude, not
recorded). The script checks that the recorded part does what the case is there for (the
tutorial passed, the claw truck bought and driven, ...) and that the recording replays to the
same frames, summary and save file, then puts it in place. A case that no longer shows what it
should fails with the reason: change its numbers below.

Re-record when the game is meant to play differently (content regenerated, a rule changed):
every such change refuses the corpus by its content hash or shows as a replay mismatch, and
that is the corpus doing its job until it is recorded again. Never re-record to silence a
mismatch nobody meant.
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


def save_record(path):
    done = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "saveinspect.py"), path],
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        return None
    return json.loads(done.stdout)["members"]


def upgrade_levels(record):
    return sum(v for k, v in record.items() if k[:-1] in ("speedLevel", "capacityLevel", "incomeLevel"))


class Case:
    """One recording: `prelude` seconds played first (unrecorded), then `seconds` recorded."""

    def __init__(self, name, what, seconds, jitter, prelude=0, seed=1, settings_at=0, check=None,
                 seeds=None, fault_at_first_purchase=False):
        self.name, self.what = name, what
        self.seconds, self.jitter, self.prelude, self.seed = seconds, jitter, prelude, seed
        self.settings_at, self.check = settings_at, check
        self.seeds = seeds or [seed]
        self.fault_at_first_purchase = fault_at_first_purchase


def passed_tutorial(summary, record, start):
    return summary["tutorial"] == "passed" or "the tutorial is not passed"


def changed_level(summary, record, start):
    return summary["levelsPlayed"] >= 2 or "no level was left through the world map"


def bought_and_drove_claw(summary, record, start):
    if start and start["isClawBuyed"]:
        return "the claw truck was bought before the recording began"
    return (summary["clawBought"] and summary["piecesByClaw"] > 0) or "the claw truck was not bought and driven"


def watched_chest_video(summary, record, start):
    return summary["chestRewards"] >= 1 or "no chest's video was watched"


def changed_settings(summary, record, start):
    if start is None or record is None:
        return "no save to compare"
    flipped = record["Sound"] != start["Sound"] and record["Habtic"] != start["Habtic"]
    return flipped or "the sound and vibration settings were not switched over"


def bought_while_failing(summary, record, start):
    return summary["upgradesBought"] >= 1 or "nothing was bought"


CASES = [
    Case("tutorial", "the first level's tutorial from a fresh save", seconds=50, jitter=101, check=passed_tutorial),
    Case("worldmap", "level 2 cleared, the world map, level 3 opened", prelude=60, seconds=150, jitter=102,
         check=changed_level),
    Case("claw", "level 3: the claw truck paid off, taken from its bay, driven", prelude=140, seconds=120, jitter=103,
         check=bought_and_drove_claw),
    Case("chest", "level 2: a chest driven into, its video watched, the amount credited", prelude=60, seconds=150,
         jitter=104, seeds=list(range(1, 60)), check=watched_chest_video),
    Case("save-fault", "level 2 with the save's write failing at the first purchase (SCOOP_SAVE_FAULTS)", prelude=60,
         seconds=90, jitter=105, fault_at_first_purchase=True, check=bought_while_failing),
    Case("settings", "level 2: the settings opened, sound and vibration off, the privacy screen, SAVE REPLAY", prelude=60,
         seconds=60, jitter=106, settings_at=10, check=changed_settings),
]


def run(cmd, env=None):
    done = subprocess.run(cmd, capture_output=True, text=True, env=env, check=False)
    if done.returncode != 0:
        raise RuntimeError("%s exited %d: %s" % (" ".join(cmd), done.returncode, done.stderr.strip()[-600:]))
    return done


def play(exe, case, data, seed, record=None, faults=None):
    cmd = [exe, "--headless", "--bot", "--jitter", str(case.jitter), "--seed", str(seed), "--seconds",
           str(case.seconds), "--data-dir", data]
    if case.settings_at:
        cmd += ["--bot-settings", str(case.settings_at)]
    if record:
        cmd += ["--record", record]
    env = dict(os.environ)
    env.pop("SCOOP_SAVE_FAULTS", None)
    if faults:
        env["SCOOP_SAVE_FAULTS"] = faults
    return json.loads(run(cmd, env).stdout.strip().splitlines()[-1])


def first_purchase_write(exe, case, start_dir, work, seed):
    """The number of the recorded part's first write that is a purchase: with every write from
    n + 1 on failing, the file holds what write n left, so the least n whose file shows a level
    more than the start is the one."""
    start = upgrade_levels(save_record(os.path.join(start_dir, "data.qnd")))
    scratch = os.path.join(work, "probe")

    def levels_after(n):
        shutil.rmtree(scratch, ignore_errors=True)
        shutil.copytree(start_dir, scratch)
        summary = play(exe, case, scratch, seed, faults="fail-writes-from=%d" % (n + 1))
        return upgrade_levels(save_record(os.path.join(scratch, "data.qnd"))), summary

    probe, summary = levels_after(10 ** 6)
    if probe <= start:
        raise RuntimeError("nothing is bought in the recorded part")
    lo, hi = 1, max(1, summary["savesWritten"])
    while lo < hi:
        mid = (lo + hi) // 2
        if levels_after(mid)[0] > start:
            hi = mid
        else:
            lo = mid + 1
    return lo


def record_case(exe, case, out_dir, work):
    data = os.path.join(work, case.name, "start")
    os.makedirs(data)
    if case.prelude:
        prelude = Case(case.name, "", case.prelude, case.jitter, seed=case.seed)
        play(exe, prelude, data, case.seed)
    start_save = os.path.join(data, "data.qnd")
    start = save_record(start_save) if os.path.exists(start_save) else None
    problems = []
    for seed in case.seeds:
        attempt = os.path.join(work, case.name, "seed%d" % seed)
        shutil.copytree(data, attempt)
        faults = None
        if case.fault_at_first_purchase:
            faults = "fail-write=%d" % first_purchase_write(exe, case, data, os.path.join(work, case.name), seed)
        recording = os.path.join(work, case.name, "seed%d.scooprec" % seed)
        summary = play(exe, case, attempt, seed, record=recording, faults=faults)
        record = save_record(os.path.join(attempt, "data.qnd"))
        verdict = case.check(summary, record, start)
        if verdict is not True:
            problems.append("seed %d: %s" % (seed, verdict))
            continue
        # The recording must play back the same before it stands for the game.
        run([exe, "--headless", "--replay", recording])
        target = os.path.join(out_dir, case.name + ".scooprec")
        shutil.copyfile(recording, target)
        extra = (", " + faults) if faults else ""
        print("%-10s %s: seed %d%s, %d s after %d s of prelude, %d bytes" %
              (case.name, case.what, seed, extra, case.seconds, case.prelude, os.path.getsize(target)))
        return
    raise RuntimeError("case %s no longer shows %s: %s" % (case.name, case.what, "; ".join(problems[:5])))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "scoop"))
    p.add_argument("--out", default=os.path.join(ROOT, "tests", "replays"))
    p.add_argument("--only", nargs="*", help="record only these cases")
    args = p.parse_args(argv)
    if not os.access(args.exe, os.X_OK):
        print("record_corpus: %s not found; build it with scripts/build release scoop" % args.exe, file=sys.stderr)
        return 1
    cases = [c for c in CASES if not args.only or c.name in args.only]
    unknown = set(args.only or []) - {c.name for c in CASES}
    if unknown:
        print("record_corpus: no such case: %s" % ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    failures = 0
    with tempfile.TemporaryDirectory(prefix="scoop-corpus-") as work:
        for case in cases:
            try:
                record_case(args.exe, case, args.out, work)
            except RuntimeError as e:
                failures += 1
                print("record_corpus: FAILED: %s" % e, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
