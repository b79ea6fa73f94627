#!/usr/bin/env bash
# Pictures of the flash-history reader in the real Pelloran.exe, opened through the launcher's tool button
# (Chinese and English): configuration, storage information and preview; the stream read's log; the history
# chart of a decoded field. Pelloran runs headless in a working folder of its own against devsim's history
# store (the fixtures of make_fixtures.py); readerdriver.exe plays the user. Prints the PNG paths.
#   tests/flashhistory/program_screenshots.sh [OUT]     (default $PELLORAN_BUILD/shots/flashhistory-program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
source "$PROJECT_ROOT/tests/support/programshots.sh"
out="${1:-$PELLORAN_BUILD/shots/flashhistory-program}"
win="$PELLORAN_BUILD/win"
program_shots_begin "$out" readerdriver
on_stage() {
  case "$1" in
    storage) "$PROJECT_ROOT/scripts/screenshot" "$out/reader-$lang-storage.png" "$title" ;;
    stream) "$PROJECT_ROOT/scripts/screenshot" "$out/reader-$lang-stream.png" "$title" ;;
    chart) "$PROJECT_ROOT/scripts/screenshot" "$out/chart-$lang.png" "$chart" ;;
    *) echo "stage $1" ;;
  esac
}
for lang in zh en; do
  run="$out/run-$lang"
  program_folder "$run"
  /usr/bin/python3 "$here/make_fixtures.py" "$run"
  program_start "$run" "$run/history.scn" $lang
  title=$([ $lang = en ] && echo RTDS || echo 实时存储数据读取)
  chart=$([ $lang = en ] && echo DataChart || echo 数据图表)
  program_drive "$(find "$win/tests/flashhistory" -maxdepth 1 -name readerdriver.exe)" "Z:${run//\//\\}"
  program_stop
done
