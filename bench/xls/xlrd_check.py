#!/usr/bin/python3
"""Reads a workbook of bench_xls with python3-xlrd and compares every cell with the value written.
usage: xlrd_check.py PATH [ROWS]"""
import sys
import time

import xlrd

path = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 36000
t0 = time.monotonic()
sheet = xlrd.open_workbook(path, on_demand=True).sheet_by_index(0)
bad = 0
if sheet.nrows != rows or sheet.ncols != 254:
    print("xlrd: %d x %d cells, expected %d x 254" % (sheet.nrows, sheet.ncols, rows))
    sys.exit(1)
for r in range(rows):
    values = sheet.row_values(r)
    for c in range(254):
        want = r * 7 + c if c % 2 == 0 else r + c + (2 * (c // 2 % 4) + 1) / 8.0
        bad += values[c] != want
print("xlrd read %s: %d x 254 cells, %d differ (%.1f s)" % (path.rsplit("/", 1)[-1], rows, bad, time.monotonic() - t0))
sys.exit(1 if bad else 0)
