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
source "$PROJECT_ROOT/tests/support/programshots.sh"
out="${1:-$PELLORAN_BUILD/shots/upgrade-program}"
win="$PELLORAN_BUILD/win"
program_shots_begin "$out" upgradedriver
on_stage() {
  case "$1" in
    toolset) "$PROJECT_ROOT/scripts/screenshot" "$out/toolset-$lang.png" "$settings" ;;
    during) "$PROJECT_ROOT/scripts/screenshot" "$out/upgrade-$lang-during.png" "$upgrade" ;;
    after) "$PROJECT_ROOT/scripts/screenshot" "$out/upgrade-$lang-after.png" "$upgrade" ;;
    *) echo "stage $1" ;;
  esac
}
for lang in zh en; do
  run="$out/run-$lang"
  program_folder "$run"
  /usr/bin/python3 "$here/make_images.py" "$run" 393216
  printf '1,ABCD,258,33,33,fw393216.bin,239,1,239,2,239,3,1,2,3,4,\r\n' >"$run/updcfg.txt"
  program_start "$run" "$here/upgrade.scn" $lang
  upgrade=$([ $lang = en ] && echo "Start upgrade" || echo 启动升级)
  settings=$([ $lang = en ] && echo "Toolbar configuration interface" || echo 工具栏配置界面)
  program_drive "$(find "$win/tests/upgrade" -maxdepth 1 -name upgradedriver.exe)"
  program_stop
done
