# What the executable's outside checks share (sourced with $1 the scoop binary, $2 the source
# folder): a scratch folder removed at exit, failures counted, expect_exit and expect_said, and
# the verdict at the end (checks_done NAME).
set -u
scoop="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_exit() {
  local want="$1"; shift
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "'$*' exited $got, expected $want: $(cat "$work/err")"
}
expect_said() { grep -q -- "$1" "$work/err" || fail "expected '$1' in: $(cat "$work/err")"; }

checks_done() {
  if [ "$failures" -eq 0 ]; then
    echo "$1 checks passed"
    exit 0
  fi
  exit 1
}
