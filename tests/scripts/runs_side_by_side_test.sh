#!/usr/bin/env bash
# Scripts on one checkout at once end only what they started:
#   1. scripts/run on a display held open by this test (so it runs until Pelloran is closed);
#   2. beside it a scripts/test that runs nothing: it says "no tests ran" and Pelloran lives on;
#   3. beside it a headless scripts/run (its own Xvfb): a screenshot, and the first Pelloran lives on;
#   4. a headless scripts/run whose program dies at start: exit 1 with the program's output;
#   5. ending the first Pelloran ends the first scripts/run.
# usage: runs_side_by_side_test.sh BUILD_FOLDER PROGRAM_THAT_DIES_AT_START
set -u
build=$1 dies=$2
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d /tmp/scriptstest.XXXXXX)
export PELLORAN_BUILD="$build"
fails=0
check() {  # what, command...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fails=$((fails + 1)); fi
}

xvfb_pid= run_pid=
cleanup() {
  [ -n "$run_pid" ] && kill "$run_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(tr -dc 0-9 <"$work/display")"

# 1. The held display: scripts/run shows Pelloran there and waits for it.
mkdir -p "$work/first"
DISPLAY=$display PELLORAN_RUN_DIR="$work/first" "$root/scripts/run" >"$work/first.out" 2>&1 &
run_pid=$!
window=
for _ in $(seq 1 300); do
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Ondaro' 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$window" ] || { echo "FAILED: the first scripts/run showed no launcher"; cat "$work/first.out"; exit 1; }
pelloran=$(DISPLAY=$display xdotool getwindowpid "$window")
echo "ok: the first scripts/run shows the launcher (window $window, process $pelloran)"
alive() { kill -0 "$pelloran" 2>/dev/null && DISPLAY=$display xdotool search --onlyvisible --name '^Ondaro' >/dev/null 2>&1; }

# 2. A scripts/test that runs nothing, beside it.
out=$(env -u DISPLAY PELLORAN_SKIP_NATIVE=1 PELLORAN_SKIP_FUZZ=1 PELLORAN_SKIP_WINE=1 "$root/scripts/test" 2>&1)
rc=$?
check "a scripts/test that runs nothing exits 0" [ $rc = 0 ]
check "it says \"no tests ran\"" grep -qx "no tests ran" <<<"$out"
sleep 1
check "the first Pelloran lives on after it" alive

# 3. A headless scripts/run beside it.
mkdir -p "$work/second"
out=$(env -u DISPLAY PELLORAN_RUN_DIR="$work/second" PELLORAN_RUN_SECONDS=4 "$root/scripts/run" 2>&1)
rc=$?
check "a headless scripts/run beside it exits 0" [ $rc = 0 ]
shot=$(sed -n 's/^screenshot: //p' <<<"$out")
check "it saves its screenshot" test -s "$shot"
sleep 1
check "the first Pelloran lives on after it" alive

# 4. A program that dies at start.
mkdir -p "$work/third"
out=$(env -u DISPLAY PELLORAN_RUN_DIR="$work/third" PELLORAN_RUN_EXE="$dies" PELLORAN_RUN_SECONDS=4 "$root/scripts/run" 2>&1)
rc=$?
check "a scripts/run whose program dies at start exits non-zero" [ $rc != 0 ]
check "it says so" grep -q "Pelloran ended at start" <<<"$out"
check "it prints the program's output" grep -q "usage: pwhash" <<<"$out"
check "it saves no screenshot" [ ! -d "$work/third/screenshots" ]
check "the first Pelloran lives on after it" alive

# 5. Ending the first Pelloran ends the first scripts/run (which then stops its devsim).
kill "$pelloran"
for _ in $(seq 1 100); do kill -0 "$run_pid" 2>/dev/null || break; sleep 0.1; done
check "the first scripts/run ends with its Pelloran" eval '! kill -0 "$run_pid" 2>/dev/null'
wait "$run_pid" 2>/dev/null
run_pid=

echo "$((13 - fails)) passed, $fails failed"
[ $fails = 0 ]
