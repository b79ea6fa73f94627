#!/usr/bin/env bash
# Pictures of the upgrade and tool settings windows in the real Pelloran.exe (Chinese and English): the tool
# settings opened by the administrator's right button over the launcher's "设置TAB显示", then the upgrade
# window opened through the launcher's tool button, during and after an upgrade of 393,216 bytes in
# single-device mode against devsim's bootloader (upgrade.scn). Pelloran runs headless in a working folder
# of its own (the demo system with "updcfg.txt" and the image); upgradedriver.exe plays the user.
#   tests/upgrade/program_screenshots.sh [OUT]     (default $PELLORAN_BUILD/shots/upgrade-program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
out="${1:-$PELLORAN_BUILD/shots/upgrade-program}"
win="$PELLORAN_BUILD/win"
mkdir -p "$out"
cmake --build "$PELLORAN_BUILD/native" -j "${PELLORAN_JOBS:-$(nproc)}" --target devsim >/dev/null
cmake --build "$win" -j "${PELLORAN_JOBS:-$(nproc)}" --target Pelloran pwhash ControlCAN upgradedriver >/dev/null
trap 'kill $devsim 2>/dev/null || true; kill $pelloran 2>/dev/null || true; stop_all' EXIT
start_xvfb
start_wine
for lang in zh en; do
  run="$out/run-$lang"
  rm -rf "$run"; mkdir -p "$run"
  cp -r "$PROJECT_ROOT/samples/demo/." "$run/"
  /usr/bin/python3 "$here/make_images.py" "$run" 393216
  printf '1,ABCD,258,33,33,fw393216.bin,239,1,239,2,239,3,1,2,3,4,\r\n' >"$run/updcfg.txt"
  cp -r "$PROJECT_ROOT/res" "$run/res"
  cp "$win/pelloran/Pelloran.exe" "$win/tools/controlcan/ControlCAN.dll" "$run/"
  "$PELLORAN_BUILD/native/tools/devsim/devsim" --port 0 --port-file "$run/port" --no-stdin --quiet \
    "$here/upgrade.scn" >"$run/devsim.log" 2>&1 &
  devsim=$!
  for _ in $(seq 1 500); do [ -s "$run/port" ] && break; sleep 0.01; done
  printf '[VirtualBus]\r\nPort=%s\r\nHost=127.0.0.1\r\nOpenTimeoutMs=1000\r\n' "$(cat "$run/port")" >"$run/ControlCAN.ini"
  { wine "$win/tools/pwhash/pwhash.exe" admin pelloran </dev/null 2>/dev/null | tr -d '\r'
    wine "$win/tools/pwhash/pwhash.exe" skip PLRNSKIP </dev/null 2>/dev/null | tr -d '\r'; } >"$run/Pelloran.ini"
  printf 'PLRNSKIP' >"$run/Login.bin"
  : >"$run/userrecord.bin"
  [ $lang = en ] && printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$run/gobalpara"
  (cd "$run" && exec wine ./Pelloran.exe </dev/null >"$run/pelloran.log" 2>&1) &
  pelloran=$!
  upgrade=$([ $lang = en ] && echo "Start upgrade" || echo 启动升级)
  settings=$([ $lang = en ] && echo "Toolbar configuration interface" || echo 工具栏配置界面)
  coproc DRIVER { wine "$(find "$win/tests/upgrade" -maxdepth 1 -name upgradedriver.exe)" 2>&1; }
  while read -r line <&"${DRIVER[0]}"; do
    line=${line%$'\r'}
    case "$line" in
      "stage toolset") "$PROJECT_ROOT/scripts/screenshot" "$out/toolset-$lang.png" "$settings" ;;
      "stage during") "$PROJECT_ROOT/scripts/screenshot" "$out/upgrade-$lang-during.png" "$upgrade" ;;
      "stage after") "$PROJECT_ROOT/scripts/screenshot" "$out/upgrade-$lang-after.png" "$upgrade" ;;
      *) echo "$line" ;;
    esac
    case "$line" in stage*) echo >&"${DRIVER[1]}" ;; esac
  done
  kill $pelloran 2>/dev/null; wait $pelloran 2>/dev/null || true
  kill $devsim 2>/dev/null; wait $devsim 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  start_wine
done
