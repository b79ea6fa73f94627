#!/usr/bin/env bash
# Screenshots of the device window in Chinese and in English, under Xvfb, on a copy of the demo system:
# the tool bar with all thirteen buttons at resolution choice 0 (1366 x 728) and with three (mask 0x0105)
# at resolution choice 2 (1024 x 728), the alarm viewer listing a few alarm lines, and each panel (relay,
# DCS fixture, bar-code check, vehicle speed, rule editor). Each window is opened alone by the window test
# program ("--show FOLDER [PANEL]").
# usage: tests/devicewindow/screenshots.sh [OUT_DIR]   (default: <build>/screenshots/devicewindow)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
source "$PROJECT_ROOT/tests/support/windowshots.sh"
ensure_setup
win="$PELLORAN_BUILD/win"
out="${1:-$PELLORAN_BUILD/screenshots/devicewindow}"
mkdir -p "$PELLORAN_BUILD" "$out"
cmake -S "$PROJECT_ROOT" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win" -j "${PELLORAN_JOBS:-$(nproc)}" --target devicewindow_window_tests >/dev/null
exe_dir="$win/tests/devicewindow"

# A screen of our own, wider than the window of resolution choice 0 (1366 pixels).
unset DISPLAY
trap stop_all EXIT
PELLORAN_SCREEN=1440x900 start_xvfb
start_wine

shot() {  # LANG MASK RESOLUTION NAME [alarm]
  local base="$PELLORAN_BUILD/screenshots/devicewindow-$4-$1"
  local folder="$base/run"
  rm -rf "$base"; mkdir -p "$folder" "$base/RecordWarnInfoFile"
  cp -r "$PROJECT_ROOT/res" "$folder/res"
  cp -r "$PROJECT_ROOT/samples/demo/." "$folder/"
  python3 - "$folder/toolbarpara.bin" "$2" "$3" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<HB", data, 0, int(sys.argv[2], 0), int(sys.argv[3]))
open(sys.argv[1], "wb").write(data)
PY
  if [ "$1" = en ]; then printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$folder/gobalpara"; fi
  if [ "$1" = en ]; then state=occur; stop=end; else state=产生; stop=结束; fi
  printf '%s\r\n' "2024/05/17-10:20:30,告警字1,0x00000001,0x00000001,单体过压,$state," \
    "2024/05/17-10:20:50,告警字1,0x00000011,0x00000010,温度过高,$state," \
    "2024/05/17-10:21:10,告警字1,0x00000010,0x00000001,单体过压,$stop," | iconv -f UTF-8 -t GBK \
    >"$base/RecordWarnInfoFile/AlarmRecord-backup.txt"
  local title='Server_1_0'
  case "${5:-}" in
    alarm) [ "$1" = en ] && title='Alarm Information' || title='报警信息' ;;
    relay) [ "$1" = en ] && title='Relay Control' || title='继电器控制' ;;
    dcs) [ "$1" = en ] && title='DCSTool' || title='DCS工装' ;;
    barcode) [ "$1" = en ] && title='BarCodeInfoSet' || title='条码信息设置界面' ;;
    speed) [ "$1" = en ] && title='ViewRealtimeSpeed' || title='实时车速' ;;
    rules) [ "$1" = en ] && title='Parameter Settings protection configuration' || title='参数设置保护配置界面' ;;
  esac
  shoot_window "$out/$4-$1.png" "$title" "$exe_dir" ./devicewindow_window_tests.exe --show "$(winepath -w "$folder")" ${5:-}
  echo "$out/$4-$1.png"
}
for lang in zh en; do
  shot "$lang" 0x1FFF 0 window-13-buttons
  shot "$lang" 0x0105 2 window-3-buttons
  shot "$lang" 0x1FFF 0 alarm-viewer alarm
  for panel in relay dcs barcode speed rules; do
    shot "$lang" 0x1FFF 0 "panel-$panel" "$panel"
  done
done
