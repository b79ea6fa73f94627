#!/usr/bin/env bash
# Screenshots of the Flash host with the stand-in player under Xvfb: the skinned dialog as it opens
# (400 x 300) and after it has grown to 560 x 400, the player following its anchors. Prints the paths.
# usage: tests/skin/flashshots.sh [OUT_DIR]   (default: <build>/screenshots)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
ensure_setup
win="$PELLORAN_BUILD/win"
out="${1:-$PELLORAN_BUILD/screenshots}"
mkdir -p "$PELLORAN_BUILD" "$out"
cmake -S "$PROJECT_ROOT" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_ROOT/cmake/mingw-i686.cmake" >/dev/null
build_targets "$win" flash_tests flash_tests flashtestcontrol skin_tests_res

unset DISPLAY
trap stop_all EXIT
start_xvfb
start_wine
(cd "$win/tests/skin" && exec wine ./flash_tests.exe --show --seconds 8 </dev/null >/dev/null 2>&1) &
pid=$!
"$PROJECT_ROOT/scripts/screenshot" "$out/flash-before.png" FlashDemo 20
sleep 3.5  # the dialog grows 3 s after it opened
"$PROJECT_ROOT/scripts/screenshot" "$out/flash-after.png" FlashDemo 5
wait "$pid" || true
