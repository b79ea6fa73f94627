#!/usr/bin/python3
"""Independent readers on workbooks written by xls_writer: python3-xlrd and gnumeric's ssconvert.

usage: check_readers.py --writer PROGRAM [--emulator RUNNER] [--build NAME] [--record-hashes]
The writer runs (through the emulator for the Windows build) in a fresh temporary folder. Its files must
also be byte for byte those the writer wrote when written-files.sha256 beside this script was recorded
(the stream "Workbook" of each file in both builds; the whole file natively, where the container is our
own): --record-hashes writes that list anew from the files of this run."""
import argparse
import csv
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import xlrd
import xlrd.compdoc

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED:", what)


def workbook_stream(path):
    with open(path, "rb") as f:
        data = f.read()
    return data, xlrd.compdoc.CompDoc(data, logfile=open(os.devnull, "w")).get_named_stream("Workbook")


def records(stream):
    pos = 0
    while pos + 4 <= len(stream):
        code, size = struct.unpack_from("<HH", stream, pos)
        yield pos, code, stream[pos + 4:pos + 4 + size]
        pos += 4 + size


def cell_codes(stream, sheet_pos):
    """(row, col) -> record code of the cells in the sheet whose BOF is at sheet_pos."""
    out = {}
    for pos, code, data in records(stream[sheet_pos:]):
        if code == 0x000A:
            break
        if code in (0x0201, 0x0203, 0x027E, 0x00FD, 0x0006, 0x0205):
            row, col = struct.unpack_from("<HH", data)
            out[(row, col)] = code
        elif code in (0x00BD, 0x00BE):
            row, first = struct.unpack_from("<HH", data)
            last = struct.unpack_from("<H", data, len(data) - 2)[0]
            for col in range(first, last + 1):
                out[(row, col)] = code
    return out


def fmt(book, sheet, r, c):
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    return book.format_map[xf.format_key].format_str


def check_basic(path, label):
    book = xlrd.open_workbook(path, formatting_info=True)
    check(book.sheet_names() == ["Sheet1", "数据"], f"{label}: sheet names {book.sheet_names()}")
    s = book.sheet_by_index(0)
    check(s.row_values(0) == ["Num", "Time", "电压/V", "Temp"], f"{label}: header {s.row_values(0)}")
    for r in range(1, 4):
        want = [r, r * 1000, 3.25 + r, [0, 0.100000001, 0.200000001, 0.300000001][r]]
        check(s.row_values(r)[:4] == want, f"{label}: row {r} {s.row_values(r)[:4]} != {want}")
    check(s.row_values(4)[:3] == [536870912, -536870912, -7], f"{label}: row 4 {s.row_values(4)[:3]}")
    check(s.row_values(5)[:3] == ["same", "same", "中文"], f"{label}: texts {s.row_values(5)[:3]}")
    check(s.cell_value(6, 0) == 2.5 and fmt(book, s, 6, 0) == "0.000", f"{label}: 0.000 format")
    check(s.cell_value(6, 1) == 1.25 and fmt(book, s, 6, 1) == "0.00", f"{label}: 0.00 format")
    check((7, 9, 0, 3) in s.merged_cells, f"{label}: merged {s.merged_cells}")
    check(s.cell_value(7, 0) == "merged", f"{label}: merged text")
    check(2 in s.colinfo_map and s.colinfo_map[2].width == 4000, f"{label}: column width")
    t = book.sheet_by_index(1)
    check(t.cell_value(0, 0) == "第二页" and t.cell_value(1, 1) == 12.75, f"{label}: second sheet")
    # Integers are stored in the short RK form, runs of them as MULRK; one outside the RK range as NUMBER.
    _, stream = workbook_stream(path)
    codes = cell_codes(stream, book._sheet_list[0]._position)
    check(codes.get((1, 0)) == 0x00BD and codes.get((1, 1)) == 0x00BD, f"{label}: MULRK run")
    check(codes.get((1, 2)) == 0x027E, f"{label}: RK real 4.25")
    check(codes.get((1, 3)) == 0x0203, f"{label}: NUMBER 0.100000001")
    check(codes.get((4, 0)) == 0x0203, f"{label}: 536870912 as NUMBER")
    check(codes.get((4, 1)) == 0x00BD, f"{label}: -536870912 in an RK run")
    return book


def check_formula(path, label):
    book = xlrd.open_workbook(path)
    s = book.sheet_by_index(0)
    check(book.sheet_names() == ["Formulas"], f"{label}: names {book.sheet_names()}")
    check(s.cell_value(0, 0) == 5.0, f"{label}: cached number {s.cell_value(0, 0)!r}")
    check(s.cell_value(0, 1) == "abc", f"{label}: cached text {s.cell_value(0, 1)!r}")
    check(s.cell_value(1, 0) == "after", f"{label}: added cell")
    _, stream = workbook_stream(path)
    codes = cell_codes(stream, book._sheet_list[0]._position)
    check(codes.get((0, 0)) == 0x0006 and codes.get((0, 1)) == 0x0006, f"{label}: FORMULA records kept")


def check_continue(path, label):
    book = xlrd.open_workbook(path)
    s = book.sheet_by_index(0)
    col = s.col_values(0)
    check(col == [f"text-{r:05d}-abcdefghij" for r in range(3000)], f"{label}: 3000 shared strings")
    narrow = "".join(chr(ord("a") + i % 26) for i in range(20000))
    wide = "".join(chr(0x4E00 + i % 500) for i in range(9000))
    check(s.cell_value(0, 1) == narrow, f"{label}: long 8-bit string")
    check(s.cell_value(1, 1) == wide, f"{label}: long wide string")
    _, stream = workbook_stream(path)
    codes = [code for _, code, _ in records(stream)]
    sst = codes.index(0x00FC)
    check(codes[sst + 1] == 0x003C and codes[sst + 2] == 0x003C, f"{label}: SST continued")


def check_rows(path, label):
    book = xlrd.open_workbook(path)
    s = book.sheet_by_index(0)
    check(s.nrows == 65536 and s.ncols == 2, f"{label}: size {s.nrows}x{s.ncols}")
    ok = all(s.cell_value(r, 0) == r and s.cell_value(r, 1) == r * 0.5 for r in range(s.nrows))
    check(ok, f"{label}: 65536 rows of values")


def check_large(path, label):
    data, stream = workbook_stream(path)
    fat_sectors = struct.unpack_from("<I", data, 44)[0]
    check(len(stream) > 7 * 1024 * 1024, f"{label}: stream of {len(stream)} bytes")
    check(fat_sectors > 109, f"{label}: {fat_sectors} FAT sectors")
    book = xlrd.open_workbook(path)
    s = book.sheet_by_index(0)
    check(s.nrows == 15000 and s.ncols == 32, f"{label}: size {s.nrows}x{s.ncols}")
    ok = all(s.cell_value(r, c) == r * 32 + c + 0.125 for r in range(0, 15000, 7) for c in range(32))
    check(ok, f"{label}: values")


def check_ssconvert(path, folder, label):
    out = os.path.join(folder, "basic.csv")
    env = dict(os.environ, HOME=folder, GSETTINGS_BACKEND="memory")
    r = subprocess.run(["ssconvert", path, out], env=env, capture_output=True, text=True)
    check(r.returncode == 0, f"{label}: ssconvert failed: {r.stderr}")
    if r.returncode != 0:
        return
    with open(out, encoding="utf-8") as f:
        rows = list(csv.reader(f))
    check(rows[0][:4] == ["Num", "Time", "电压/V", "Temp"], f"{label}: csv header {rows[0]}")
    for r in range(1, 4):
        got = [float(x) for x in rows[r][:4]]
        want = [r, r * 1000, 3.25 + r, [0, 0.100000001, 0.200000001, 0.300000001][r]]
        check(all(abs(a - b) < 1e-12 for a, b in zip(got, want)), f"{label}: csv row {r} {rows[r]}")
    check(rows[5][:3] == ["same", "same", "中文"], f"{label}: csv texts {rows[5]}")
    check(float(rows[6][0]) == 2.5 and float(rows[6][1]) == 1.25, f"{label}: csv formatted {rows[6]}")
    check(rows[7][0] == "merged", f"{label}: csv merged {rows[7]}")


HASHES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "written-files.sha256")
WRITTEN = ["basic.xls", "formula.xls", "continue.xls", "rows65536.xls", "large.xls", "roundtrip.xls"]


def written_hashes(folder, build):
    """'stream:NAME' and, natively, 'file:NAME' -> sha256 of the files of this run."""
    out = {}
    for name in WRITTEN:
        data, stream = workbook_stream(os.path.join(folder, name))
        out["stream:" + name] = hashlib.sha256(stream).hexdigest()
        if build == "native":
            out["file:" + name] = hashlib.sha256(data).hexdigest()
    return out


def check_hashes(folder, build, record):
    got = written_hashes(folder, build)
    if record:
        with open(HASHES, "w") as f:
            for key in sorted(got):
                f.write(f"{got[key]}  {key}\n")
        return
    with open(HASHES) as f:
        want = dict(reversed(line.split()) for line in f if line.strip())
    for key, value in got.items():
        check(want.get(key) == value, f"{build} {key}: not the bytes recorded in {os.path.basename(HASHES)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--writer", required=True)
    ap.add_argument("--emulator")
    ap.add_argument("--build", default="native")
    ap.add_argument("--record-hashes", action="store_true")
    a = ap.parse_args()
    folder = tempfile.mkdtemp(prefix="xls-readers-")
    try:
        cmd = ([a.emulator] if a.emulator else []) + [a.writer, a.build]
        r = subprocess.run(cmd, cwd=folder)
        check(r.returncode == 0, f"writer exit code {r.returncode}")
        label = a.build
        p = lambda name: os.path.join(folder, name)
        check_basic(p("basic.xls"), label + " basic.xls")
        check_formula(p("formula.xls"), label + " formula.xls")
        check_continue(p("continue.xls"), label + " continue.xls")
        check_rows(p("rows65536.xls"), label + " rows65536.xls")
        check_large(p("large.xls"), label + " large.xls")
        book = xlrd.open_workbook(p("roundtrip.xls"))
        check(book.sheet_by_index(0).cell_value(9, 0) == "added", f"{label}: roundtrip.xls")
        check_basic(p("roundtrip.xls"), label + " roundtrip.xls")
        check_ssconvert(p("basic.xls"), folder, label + " ssconvert")
        check_hashes(folder, a.build, a.record_hashes)
    except Exception as e:  # a reader that refuses a file is a failure too
        failures.append(repr(e))
        print("FAILED:", repr(e))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("independent readers:", "all checks passed" if not failures else f"{len(failures)} FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
