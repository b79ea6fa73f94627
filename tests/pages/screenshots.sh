#!/usr/bin/env bash
# Screenshots of the standard pages in the device window against devsim, in Chinese and English, on a
# 1366 x 768 screen: the main page (current both ways, the PART alarm group grown and shrunk, the RTC row
# while setting), every tab of the demo (control, display, TAB pages), the control page detecting, frozen
# and setting, a TAB page while edited, the main page of a 1024 x 768 window (RTC row, no picture), and the
# tab display window of a 25-tab system (first and third strip). The scenes are played by the page test
# program (--shots).
# usage: tests/pages/screenshots.sh [OUT_DIR]   (default: <build>/screenshots/pages)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
ensure_setup
win="$PELLORAN_BUILD/win"
native="$PELLORAN_BUILD/native"
out="${1:-$PELLORAN_BUILD/screenshots/pages}"
mkdir -p "$out"
cmake -S "$PROJECT_ROOT" -B "$native" -G Ninja -DPELLORAN_SANITIZE=ON >/dev/null
cmake --build "$native" -j "$(nproc)" --target devsim >/dev/null
cmake -S "$PROJECT_ROOT" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_ROOT/cmake/mingw-i686.cmake" \
  -DPELLORAN_NATIVE_BUILD="$native" >/dev/null
cmake --build "$win" -j "$(nproc)" --target pages_e2e_test >/dev/null
exe="$win/tests/pages/pages_e2e_test.exe"

# A screen of 1366 x 768 of our own.
unset DISPLAY
trap stop_all EXIT
PELLORAN_SCREEN=1366x768 start_xvfb
start_wine
for lang in zh en; do
  shots=$(mktemp -d /tmp/pageshots.XXXXXX)
  "$PROJECT_ROOT/tests/vbus/run_vbus_test.sh" "$native/tools/devsim/devsim" "$PROJECT_ROOT/scripts/wine-run" "$exe" \
    "$PROJECT_ROOT/tests/pages/pages.scn" --shots "$(winepath -w "$shots")" "$lang"
  for bmp in "$shots"/*.bmp; do
    convert "$bmp" "$out/$(basename "$bmp" .bmp).png"
  done
  rm -rf "$shots"
done
ls "$out"/*.png
