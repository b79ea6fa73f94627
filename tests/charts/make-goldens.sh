#!/usr/bin/env bash
# Draws the chart control's golden pictures (tests/charts/golden/*.png) anew with the control as it is now.
# Look at every picture before committing it. Needs the Windows build (scripts/test builds it).
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
program="$PELLORAN_BUILD/win/tests/charts/chartctrl_test.exe"
[ -f "$program" ] || die "build the Windows tests first: $program is missing"
mkdir -p "$PROJECT_ROOT/tests/charts/golden"
trap stop_all EXIT
start_xvfb
start_wine
CHARTS_UPDATE_GOLDENS=1 "$PROJECT_ROOT/scripts/wine-run" "$program" --gtest_filter='ChartControl.*'
ls -l "$PROJECT_ROOT/tests/charts/golden"
