#!/usr/bin/env bash
# --record and --replay from the outside: a recording plays back to the same end, and every file
# it cannot play the same is refused with exit code 2 and a plain message.
# usage: replay_checks.sh SCOOP_BINARY SOURCE_DIR
source "$(dirname "$0")/checks_lib.sh" "$@"

# Recorded with the bot, played back headless: the same summary line and save.
expect_exit 0 "$scoop" --headless --bot --frames 300 --seed 5 --data-dir "$work/d1" --record "$work/run.scooprec"
expect_exit 0 "$scoop" --headless --replay "$work/run.scooprec"
expect_said "the same 300 frames, summary and save file as recorded"
python3 - "$work/out" <<'PY' || fail "the replay prints the game's summary"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["frames"] == 300 and s["scene"] == 0 and "money" in s and "savesWritten" in s, s
PY
# The format's own reader (tools/replays/replayinspect.py) reads the same recording from the page.
python3 "$src/tools/replays/replayinspect.py" "$work/run.scooprec" >"$work/inspected" ||
  fail "replayinspect refuses the game's recording"
python3 - "$work/inspected" "$work/out" <<'PY' || fail "replayinspect reads the frames and the end the game wrote"
import json, sys
r, s = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
assert r["frameCount"] == 300 and r["steps"] == 300 and r["seed"] == 5 and r["summary"] == s, (r, s)
assert r["pointerEvents"] > 0 and r["saveBytes"] > 0, r
PY
# Into a data folder of its own choosing, which then holds the recorded game's save.
expect_exit 0 "$scoop" --headless --replay "$work/run.scooprec" --data-dir "$work/d2"
cmp -s "$work/d1/data.qnd" "$work/d2/data.qnd" || fail "the replay's save is the recorded game's"
# A part of it, as far as asked.
expect_exit 0 "$scoop" --headless --replay "$work/run.scooprec" --frames 100
expect_said "played 100 of 300 frames"

# Refused: exit code 2 and what is wrong, and no summary.
head -c 200 "$work/run.scooprec" >"$work/cut.scooprec"
printf 'not a recording' >"$work/text.scooprec"
python3 - "$work/run.scooprec" "$work/v9.scooprec" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
b[8] = 9
open(sys.argv[2], "wb").write(b)
PY
cp -r "$src/content" "$work/content"
printf ' ' >>"$work/content/scenes.json"
mkdir -p "$work/used" && printf 'x' >"$work/used/data.qnd"
while IFS='|' read -r args needle; do
  # shellcheck disable=SC2086
  expect_exit 2 "$scoop" --headless $args
  expect_said "$needle"
  [ ! -s "$work/out" ] || fail "'$args' printed a summary"
done <<CASES
--replay $work/cut.scooprec|damaged replay file
--replay $work/text.scooprec|not a replay file
--replay $work/v9.scooprec|format version 9
--replay $work/missing.scooprec|cannot read the replay file
--replay $work/run.scooprec --content-dir $work/content|recorded with other content
--replay $work/run.scooprec --data-dir $work/used|is not empty
--replay $work/run.scooprec --bot|excludes
--replay $work/run.scooprec --record $work/again.scooprec|excludes
CASES
[ "$(cat "$work/used/data.qnd")" = x ] || fail "a refused replay leaves the data folder as it was"

checks_done replay
