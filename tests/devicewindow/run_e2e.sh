#!/usr/bin/env bash
# The device window's end-to-end tests: the Wine program against devsim (tests/vbus/run_vbus_test.sh), then
# python3-xlrd on the workbooks it left of a window killed while recording (killed-<rows>-rows.xls: each
# must open and hold that many data rows).
#   run_e2e.sh DEVSIM WINE-RUN PROGRAM SCENARIO [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
export DW_XLRD_DIR=$(mktemp -d /tmp/dwxlrd.XXXXXX)
trap 'rm -rf "$DW_XLRD_DIR"' EXIT
"$here/../vbus/run_vbus_test.sh" "$@"
status=$?
for f in "$DW_XLRD_DIR"/killed-*-rows.xls; do
  [ -e "$f" ] || continue
  rows=$(basename "$f" | sed 's/killed-\([0-9]*\)-rows.xls/\1/')
  if /usr/bin/python3 -c "import sys,xlrd; s=xlrd.open_workbook(sys.argv[1]).sheet_by_name('Sheet1'); \
sys.exit(0 if s.nrows - 1 == int(sys.argv[2]) and [s.cell_value(r, 0) for r in range(1, s.nrows)] == \
[float(r) for r in range(s.nrows - 1)] else 1)" "$f" "$rows"; then
    echo "python3-xlrd reads the killed window's workbook: $rows rows"
  else
    echo "python3-xlrd does not read the killed window's workbook as $rows rows"
    status=1
  fi
done
exit $status
