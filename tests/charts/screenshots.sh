#!/usr/bin/env bash
# Pictures of the chart windows, Chinese and English, on a screen of their own (1600 x 1000): the
# real-time curve window against devsim (samples/charts), opened by the chart command of the real device
# window (1366 x 728), running, paused, a recall and its steps, fixed left and right ranges, a hidden
# curve, "3600S" over a full store; and the history chart pop-up on a history made by its test program.
# usage: tests/charts/screenshots.sh [OUT_DIR] [STATE...]   (default: <build>/screenshots/charts, all states)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
ensure_setup
win="$PELLORAN_BUILD/win"
native="$PELLORAN_BUILD/native"
out="${1:-$PELLORAN_BUILD/screenshots/charts}"
shift || true
states=("$@")
[ ${#states[@]} = 0 ] && states=(running paused recall steps fixed hidden full3600)
mkdir -p "$out"
cmake --build "$win" --target chartcommand_test datachartdlg_test >/dev/null
cmake --build "$native" --target devsim >/dev/null
program="$win/tests/charts/chartcommand_test.exe"

n=95
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n+1)); done
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
trap stop_all EXIT
start_wine
for lang in zh en; do
  for state in "${states[@]}"; do
    shot="$out/curve-$state-$lang.png"
    "$PROJECT_ROOT/tests/vbus/run_vbus_test.sh" "$native/tools/devsim/devsim" "$PROJECT_ROOT/scripts/wine-run" \
      "$program" "$PROJECT_ROOT/samples/charts/charts.scn" --show "$lang" "$state" "$(winepath -w "$shot")" \
      >/dev/null 2>&1 || echo "no picture of $state ($lang)" >&2
    [ -f "$shot" ] && echo "$shot"
  done
  shot="$out/history-popup-$lang.png"
  (cd "$win/tests/charts" && wine ./datachartdlg_test.exe --show "$lang" "$(winepath -w "$shot")" </dev/null >/dev/null 2>&1) \
    || echo "no picture of the pop-up ($lang)" >&2
  [ -f "$shot" ] && echo "$shot"
done
