#!/usr/bin/env python3
"""Reads the stream road's workbooks with python3-xlrd and compares every cell with this script's own
decoding of the records the device sent (record configuration: time, u16 "count" at 4, i16 "minus" at 6
divided by 10)."""
import os
import struct
import sys
import time

import xlrd


def expected(records, data_len, big):
    order = ">" if big else "<"
    rows = []
    # RTDS.bin pads each record to a multiple of 16 bytes; the record configuration names that size.
    for n, at in enumerate(range(0, len(records) - data_len + 1, data_len), start=1):
        rec = records[at:at + data_len] + bytes(max(0, 16 - data_len))
        t = struct.unpack(order + "I", rec[0:4])[0]
        count = struct.unpack(order + "H", rec[4:6])[0]
        minus = struct.unpack(order + "h", rec[6:8])[0]
        rows.append([n, time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(t)), count, minus / 10])
    return rows


def check(folder, book, records_name, data_len, big):
    with open(os.path.join(folder, records_name), "rb") as f:
        records = f.read()
    sheet = xlrd.open_workbook(os.path.join(folder, book)).sheet_by_index(0)
    want = expected(records, data_len, big)
    if not want:
        assert sheet.nrows == 0, "%s: an empty history gives an empty sheet, not %d rows" % (book, sheet.nrows)
        return 0
    assert sheet.row_values(0) == ["num", "time", "count", "minus"], sheet.row_values(0)
    assert sheet.nrows == len(want) + 1, "%s: %d rows for %d records" % (book, sheet.nrows - 1, len(want))
    for r, row in enumerate(want, start=1):
        got = sheet.row_values(r)
        assert got[0] == row[0] and got[1] == row[1] and got[2] == row[2] and abs(got[3] - row[3]) < 1e-9, \
            "%s row %d: %r, expected %r" % (book, r, got, row)
    return len(want)


def main():
    os.environ["TZ"] = "CST-8"
    time.tzset()
    folder = sys.argv[1]
    n = check(folder, "stream12.xls", "records_padded.bin", 12, True)
    n += check(folder, "stream32.xls", "records_small.bin", 32, False)
    check(folder, "stream_empty.xls", "records_empty.bin", 12, True)
    print("workbooks read by xlrd: %d rows as the records say" % n)


if __name__ == "__main__":
    main()
