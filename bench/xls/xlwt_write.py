#!/usr/bin/python3
"""The same cells as bench_xls writes (ROWS x 254, default 36,000 rows), written with Debian's python3-xlwt."""
import resource
import sys
import time

import xlwt

path = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 36000
t0 = time.monotonic()
book = xlwt.Workbook()
sheet = book.add_sheet("Sheet1")
for r in range(rows):
    row = sheet.row(r)
    for c in range(254):
        row.set_cell_number(c, r * 7 + c if c % 2 == 0 else r + c + (2 * (c // 2 % 4) + 1) / 8.0)
    if r % 1000 == 999:
        sheet.flush_row_data()
book.save(path)
print("xlwt write %d x 254: %.2f s, peak %.0f MB" % (rows, time.monotonic() - t0,
                                                    resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024))
