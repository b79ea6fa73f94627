#!/usr/bin/env bash
# Pictures of the flash-history reader under Wine, in Chinese and English (configuration, storage
# information, preview, stream log), for people to look at. Builds the Wine test program, runs its
# Screenshots test against devsim's history store and writes PNGs into OUT (default
# $PELLORAN_BUILD/shots/flashhistory); prints their paths.
#   tests/flashhistory/screenshots.sh [OUT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
out="${1:-$PELLORAN_BUILD/shots/flashhistory}"
mkdir -p "$out"
cmake --build "$PELLORAN_BUILD/native" --target devsim >/dev/null
cmake --build "$PELLORAN_BUILD/win" --target flashhistory_window_test >/dev/null
program="$(find "$PELLORAN_BUILD/win/tests/flashhistory" -maxdepth 1 -name flashhistory_window_test.exe | head -n1)"
trap stop_all EXIT
start_xvfb
start_wine
FLASHHISTORY_SHOTS="$out" "$here/run_window_test.sh" "$PELLORAN_BUILD/native/tools/devsim/devsim" \
  "$PROJECT_ROOT/scripts/wine-run" "$program" --gtest_filter='*Screenshots*' >"$out/run.log" 2>&1 \
  || { tail -n 40 "$out/run.log"; exit 1; }
for bmp in "$out"/*.bmp; do
  convert "$bmp" "${bmp%.bmp}.png" && rm "$bmp"
  echo "${bmp%.bmp}.png"
done
