#!/usr/bin/env bash
# The reader's Wine test against devsim's history store: writes the fixtures, runs the test program with a
# devsim of its own, then checks the stream road's workbooks with python3-xlrd against the records.
#   run_window_test.sh DEVSIM WINE-RUN PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
devsim=$1 winerun=$2 program=$3
shift 3
work=$(mktemp -d /tmp/flashhistory.XXXXXX)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_fixtures.py" "$work" || exit 1
cp "$here/fixtures/golden_2_5.txt" "$work/"
FLASHHISTORY_FIXTURES="$work" "$here/../vbus/run_vbus_test.sh" "$devsim" "$winerun" "$program" "$work/history.scn" "$@" \
  || exit 1
[ -n "${FLASHHISTORY_SHOTS:-}" ] && exit 0   # pictures only: no stream reads to check
/usr/bin/python3 "$here/check_workbooks.py" "$work"
