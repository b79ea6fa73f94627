#!/usr/bin/python3
"""The same 36,000 x 254 cells written with Debian's python3-xlwt, for comparison."""
import resource
import sys
import time

import xlwt

path = sys.argv[1]
t0 = time.monotonic()
book = xlwt.Workbook()
sheet = book.add_sheet("Sheet1")
for r in range(36000):
    row = sheet.row(r)
    for c in range(254):
        row.set_cell_number(c, r * 7 + c if c % 2 == 0 else r * 0.001 + c)
    if r % 1000 == 999:
        sheet.flush_row_data()
book.save(path)
print("xlwt write: %.2f s, peak %.0f MB" % (time.monotonic() - t0, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024))
