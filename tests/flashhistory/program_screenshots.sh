#!/usr/bin/env bash
# Pictures of the flash-history reader in the real Pelloran.exe, opened through the launcher's tool button
# (Chinese and English): configuration, storage information and preview; the stream read's log; the history
# chart of a decoded field. Pelloran runs headless in a working folder of its own against devsim's history
# store (the fixtures of make_fixtures.py); readerdriver.exe plays the user. Prints the PNG paths.
#   tests/flashhistory/program_screenshots.sh [OUT]     (default $PELLORAN_BUILD/shots/flashhistory-program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
out="${1:-$PELLORAN_BUILD/shots/flashhistory-program}"
win="$PELLORAN_BUILD/win"
mkdir -p "$out"
cmake --build "$PELLORAN_BUILD/native" --target devsim >/dev/null
cmake --build "$win" --target Pelloran pwhash ControlCAN readerdriver >/dev/null
trap 'kill $devsim 2>/dev/null; kill $pelloran 2>/dev/null; stop_all' EXIT
start_xvfb
start_wine
for lang in zh en; do
  run="$out/run-$lang"
  rm -rf "$run"; mkdir -p "$run"
  /usr/bin/python3 "$here/make_fixtures.py" "$run"
  cp -r "$PROJECT_ROOT/res" "$run/res"
  cp "$win/pelloran/Pelloran.exe" "$win/tools/controlcan/ControlCAN.dll" "$run/"
  "$PELLORAN_BUILD/native/tools/devsim/devsim" --port 0 --port-file "$run/port" --no-stdin --quiet \
    "$run/history.scn" >"$run/devsim.log" 2>&1 &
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
  title=$([ $lang = en ] && echo RTDS || echo 实时存储数据读取)
  chart=$([ $lang = en ] && echo DataChart || echo 数据图表)
  coproc DRIVER { wine "$(find "$win/tests/flashhistory" -maxdepth 1 -name readerdriver.exe)" "Z:${run//\//\\}" 2>&1; }
  while read -r line <&"${DRIVER[0]}"; do
    case "$line" in
      "stage storage") "$PROJECT_ROOT/scripts/screenshot" "$out/reader-$lang-storage.png" "$title" ;;
      "stage stream") "$PROJECT_ROOT/scripts/screenshot" "$out/reader-$lang-stream.png" "$title" ;;
      "stage chart") "$PROJECT_ROOT/scripts/screenshot" "$out/chart-$lang.png" "$chart" ;;
      *) echo "$line" ;;
    esac
    case "$line" in stage*) echo >&"${DRIVER[1]}" ;; esac
  done
  kill $pelloran 2>/dev/null; wait $pelloran 2>/dev/null || true
  kill $devsim 2>/dev/null; wait $devsim 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  start_wine
done
