#!/usr/bin/env bash
# The executable as a player or a script meets it: options, exit codes, the summary line, and
# a save file that an independent reader of the format accepts.
# usage: cli_checks.sh SCOOP_BINARY SOURCE_DIR
source "$(dirname "$0")/checks_lib.sh" "$@"

# Wrong options: a usage message and exit code 2.
expect_exit 2 "$scoop" --bogus
grep -q -- "--help" "$work/err" || fail "a wrong option names --help"
expect_exit 2 "$scoop" --headless --frames 10 --seconds 1
expect_exit 2 "$scoop" --headless --frames -5

# Values the parser takes but the game cannot use: exit code 2 and a plain message naming the
# option and the range.
touch "$work/a-file"
while IFS='|' read -r args needle; do
  # shellcheck disable=SC2086
  expect_exit 2 "$scoop" --headless $args
  grep -q -- "$needle" "$work/err" || fail "'$args' is explained: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$args' printed a summary"
done <<CASES
--seconds nan|--seconds: expected seconds from one frame (0.017) to a day (86400), got nan
--seconds 1e300|got 1e+300
--seconds 1e-9|got 1e-09
--seed -1|--seed: expected a whole number from 0 to 4294967295, got '-1'
--seed 4294967296|got '4294967296'
--seed 12ab|got '12ab'
--data-dir $work/a-file|is not a folder
--frames 5184001|--frames: expected frames from 1 to a day's (5184000), got 5184001
--frames 99999999999|--frames: expected frames from 1 to a day's (5184000), got 99999999999
--trace $work/t.jsonl --trace-every 0|--trace-every: expected seconds from one frame (0.017) to an hour (3600), got 0
--trace-every 2|--trace-every: needs --trace FILE
CASES
expect_exit 2 "$scoop" --headless --frames 5 --data-dir ""
grep -q -- "--data-dir: expected a folder, got an empty name" "$work/err" || fail "an empty --data-dir is explained"
expect_exit 0 "$scoop" --headless --frames 5 --seed 4294967295 --data-dir "$work/d-seed"
expect_exit 2 env SCOOP_SAVE_FAULTS=frobnicate "$scoop" --headless --frames 5 --data-dir "$work/d-seed"

# The environment a player's machine may give: refused with a message naming the variable and
# exit code 2, or played with the save where the rules put it; never a throw or an abort.
mkdir -p "$work/home" "$work/xdg"
while IFS='|' read -r code vars needle; do
  # shellcheck disable=SC2086
  expect_exit "$code" env -u SCOOP_DATA_DIR -u XDG_DATA_HOME $vars "$scoop" --headless --frames 5
  [ -z "$needle" ] || grep -q -- "$needle" "$work/err" || fail "'$vars' is explained: $(cat "$work/err")"
done <<CASES
2|SCOOP_DATA_DIR=$work/a-file HOME=$work/home|SCOOP_DATA_DIR: $work/a-file is not a folder
2|XDG_DATA_HOME=$work/a-file HOME=$work/home|XDG_DATA_HOME: $work/a-file is not a folder
2|HOME=$work/a-file|HOME: $work/a-file is not a folder
0|XDG_DATA_HOME=$work/xdg HOME=$work/home|
0|XDG_DATA_HOME=relative/data HOME=$work/home|
2|SCOOP_DATA_DIR=$work/home SCOOP_SAVE_FAULTS=fail-write=2,fail-write=3|save faults: 'fail-write' is given twice
2|SCOOP_DATA_DIR=$work/home SCOOP_SAVE_FAULTS=fail-rename=0|save faults: cannot use 'fail-rename=0'
CASES
[ -f "$work/xdg/scoop/data.qnd" ] || fail "an absolute XDG_DATA_HOME holds the save"
[ -f "$work/home/.local/share/scoop/data.qnd" ] || fail "with a relative XDG_DATA_HOME the save goes below HOME"
[ ! -e relative ] || fail "a relative XDG_DATA_HOME made a folder where the game ran"
# A working folder that is gone (it threw and aborted when nothing else named a place).
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" &&
  env -u SCOOP_DATA_DIR -u XDG_DATA_HOME HOME="$work/home" "$scoop" --headless --frames 5 >"$work/out" 2>"$work/err")
[ $? -eq 0 ] || fail "a working folder that is gone stops the game: $(cat "$work/err")"
# With a progress the save cannot keep, the summary says so.
mkdir -p "$work/d-held"
printf 'not a save file' >"$work/d-held/data.qnd"
expect_exit 0 env SCOOP_SAVE_FAULTS=keep-aside-error=EACCES "$scoop" --headless --frames 30 --data-dir "$work/d-held"
python3 - "$work/out" <<'PY' || fail "the summary says the progress is not kept: $(cat "$work/out")"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["progressKept"] is False and "could not be kept aside" in s["saveProblem"], s
PY
[ "$(cat "$work/d-held/data.qnd")" = "not a save file" ] || fail "a damaged save that could not be kept aside was overwritten"

# A scene that is not in the list is refused with a message, not a crash.
expect_exit 1 "$scoop" --headless --level 99 --frames 10 --data-dir "$work/d0"
grep -q "99" "$work/err" || fail "the refused level is named: $(cat "$work/err")"

# A headless run prints one JSON line and leaves a save file the independent reader accepts.
expect_exit 0 "$scoop" --headless --frames 120 --data-dir "$work/d1"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "the summary is one line: $(cat "$work/out")"
python3 - "$work/out" <<'PY' || fail "the summary holds the run's figures"
import json, sys
s = json.load(open(sys.argv[1]))
for key in ("frames", "simulatedSeconds", "scene", "meanFrameMs", "worstFrameMs", "progressKept"):
    assert key in s, key
assert s["frames"] == 120 and s["scene"] == 0 and s["progressKept"] is True and "saveProblem" not in s, s
PY
python3 "$src/tools/saveinspect.py" "$work/d1/data.qnd" >"$work/record.json" || fail "saveinspect refuses the game's save file"
python3 - "$work/record.json" <<'PY' || fail "the inspected record holds a fresh game's values"
import json, sys
r = json.load(open(sys.argv[1]))
text = json.dumps(r)
assert "money" in text and "levelsStars" in text, text
PY

# The trace: a row every --trace-every seconds of play, each with the truck's pose.
expect_exit 0 "$scoop" --headless --frames 120 --data-dir "$work/d3" --trace "$work/t.jsonl" --trace-every 0.5
python3 - "$work/t.jsonl" <<'PY' || fail "the trace has a row every half second with the truck's pose"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
assert [r["t"] for r in rows[1:4]] == [0.5, 1.0, 1.5], [r["t"] for r in rows]
assert all({"x", "z", "yaw"} <= set(r) and 0 <= r["yaw"] < 360 for r in rows), rows[0]
PY

# A damaged save file is kept aside and the game starts from a fresh record.
mkdir -p "$work/d2"
printf 'not a save file' >"$work/d2/data.qnd"
expect_exit 0 "$scoop" --headless --frames 30 --data-dir "$work/d2"
[ -f "$work/d2/data.qnd.damaged-1" ] || fail "the damaged file is kept aside"
python3 "$src/tools/saveinspect.py" "$work/d2/data.qnd" >/dev/null || fail "a fresh save replaces the damaged one"

checks_done cli
