#!/usr/bin/env bash
# Pictures of the device window's panels in the real Pelloran.exe against devsim's demo scenario, in Chinese
# and English: scripts/run, on a 1440 x 900 screen, enters the demo system from the launcher and presses the
# tool-bar button of one panel (relay control, DCS fixture, bar-code check, vehicle speed), then takes the
# screenshot with the device's live values behind it. The rule editor is opened by the tool settings window;
# its picture is in tests/devicewindow/screenshots.sh. Run it while no other Wine program of the checkout is
# up: the prefix's windows then show on another script's screen and these pictures stay black.
#   tests/devicewindow/program_screenshots.sh [OUT]   (default $PELLORAN_BUILD/screenshots/devicewindow-program)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/env.sh"
out="${1:-$PELLORAN_BUILD/screenshots/devicewindow-program}"
mkdir -p "$out"
# Screen points: the launcher's "进入系统" (launcher centred), then the panel's tool-bar button of the
# device window (1366 x 728 at resolution choice 0, centred: tool bar at y 116). Each "1,1" (the desktop
# above the window) is one more second for the window to come up.
enter=917,639
status=0
for lang in zh en; do
  for panel in relay:412 dcs:727 barcode:842 speed:1357; do
    name=${panel%%:*}
    dir="$out/run-$name-$lang"
    rm -rf "$dir"; mkdir -p "$dir"
    if ! PELLORAN_LANG=$([ $lang = en ] && echo en || true) PELLORAN_SCREEN=1440x900 PELLORAN_RUN_DIR="$dir" \
        PELLORAN_RUN_SECONDS=8 PELLORAN_RUN_CLICKS="$enter 1,1 1,1 1,1 1,1 ${panel#*:},116 1,1 1,1 1,1" \
        "$PROJECT_ROOT/scripts/run" >"$dir/run.txt" 2>&1; then
      tail -n 20 "$dir/run.txt" >&2
      echo "the $name panel's run ($lang) failed" >&2
      status=1
      continue
    fi
    cp "$(sed -n 's/^screenshot: //p' "$dir/run.txt")" "$out/$name-$lang.png"
    echo "$out/$name-$lang.png"
  done
done
exit $status
