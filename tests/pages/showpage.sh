#!/usr/bin/env bash
# Screenshots of the standard pages alone, in a host window over the demo system with made-up values (for
# looking at a page while it is built; the pages with live data are shown in the device window).
# usage: tests/pages/showpage.sh KIND [zh|en] [OUT.png]   KIND: tab, main, main1024, display, tabconfig
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
kind="${1:?usage: showpage.sh KIND [zh|en] [OUT.png]}"
lang="${2:-zh}"
out="${3:-$PELLORAN_BUILD/screenshots/pages/$kind-$lang.png}"
exe_dir="$PELLORAN_BUILD/win/tests/pages"
cmake --build "$PELLORAN_BUILD/win" --target pagewindows_tests >/dev/null
work=$(mktemp -d /tmp/showpage.XXXXXX)
cp -r "$PROJECT_ROOT/samples/demo/." "$work/"
cp -r "$exe_dir/res" "$work/res"
[ "$lang" = en ] && printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$work/gobalpara"
unset DISPLAY
trap 'stop_all; rm -rf "$work"' EXIT
start_xvfb
start_wine
(cd "$work" && wine "$exe_dir/pagewindows_tests.exe" --show "$kind" 20 </dev/null >/dev/null 2>&1) &
pid=$!
sleep 4
"$PROJECT_ROOT/scripts/screenshot" "$out" "page host" 30
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
