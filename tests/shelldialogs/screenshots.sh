#!/usr/bin/env bash
# Screenshots of the shell's windows in Chinese and in English, under Xvfb: the login, the add-user and
# user-management windows, the page-password window and prompt (Chinese only, as it is in both
# languages) and the launcher (on the demo system's folder).
# Each window is opened alone by the dialog test program ("--show WINDOW FOLDER").
# usage: tests/shelldialogs/screenshots.sh [OUT_DIR]   (default: <build>/screenshots/shell)
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
source "$PROJECT_ROOT/tests/support/windowshots.sh"
ensure_setup
win="$PELLORAN_BUILD/win"
out="${1:-$PELLORAN_BUILD/screenshots/shell}"
mkdir -p "$PELLORAN_BUILD" "$out"
cmake -S "$PROJECT_ROOT" -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PROJECT_ROOT/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$win" -j "$(nproc)" --target shelldialogs_tests >/dev/null
exe_dir="$win/tests/shelldialogs"

unset DISPLAY
trap stop_all EXIT
start_xvfb
start_wine

shot() {  # LANG WINDOW TITLE
  local folder="$PELLORAN_BUILD/screenshots/shell-$1"
  rm -rf "$folder"; mkdir -p "$folder"
  cp -r "$PROJECT_ROOT/samples/demo/." "$folder/"
  if [ "$1" = en ]; then printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$folder/gobalpara"; fi
  shoot_window "$out/$2-$1.png" "$3" "$exe_dir" ./shelldialogs_tests.exe --show "$2" "$(winepath -w "$folder")"
  echo "$out/$2-$1.png"
}
shot zh login '用户登录'
shot en login '用户登录'
shot zh adduser '添加新用户界面'
shot en adduser 'AddUserInterface'
shot zh modify '用户信息修改界面'
shot en modify 'User infomation modification interface'
shot zh pageset '页面密码设置'
shot en pageset 'SetPagePassword'
shot zh prompt ' 密码输入框'
shot en prompt ' 密码输入框'
shot zh launcher 'Ondaro_[0-9A-F]*'
shot en launcher 'OndaroSystem_[0-9A-F]*'
