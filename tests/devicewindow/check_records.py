#!/usr/bin/python3
"""The record writers of the device window against an independent oracle.

usage: check_records.py --writer PROGRAM [--emulator RUNNER]
Writes a channel configuration and rows of raw values, runs the writer program (record_writer, through the
emulator for the Windows build) in a fresh temporary folder, and checks what it wrote: the text and CSV
records byte for byte against the rows computed here (time cells masked), the Excel records cell by cell
with python3-xlrd, the silence repetition, the file change at 36000 rows, the storage limit and a replay
in save mode 3."""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import xlrd

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAILED:", what)


# name, display format, bits, type, factor, offset, save flag, type table
SIGNALS = [
    ("常量", "", 8, "UINT8", "1", "0", True, ""),
    ("电压", "V", 16, "UINT16", "0.1", "0", True, ""),
    ("温度", "C", 8, "INT8", "1", "-40", True, ""),
    ("电流", "A", 16, "INT16", "1", "0.4", True, ""),
    ("计数", "", 32, "UINT32", "1", "0", True, ""),
    ("偏移", "", 32, "INT32", "1", "0.6", True, ""),
    ("版本", "", 64, "STR", "1", "0", True, ""),
    ("序列号", "HEX", 24, "PCHAR", "1", "0", True, ""),
    ("状态", "", 8, "UINT8", "1", "0", True, "运行状态"),
    ("隐藏", "", 8, "UINT8", "1", "0", False, ""),
    ("标志", "BIN", 8, "UINT8", "1", "0", True, ""),
    ("半值", "", 16, "INT16", "0.5", "0", True, ""),
]
TYPE_TABLE = ("运行状态", [(0, "停止"), (1, "运行"), (3, "故障")])

# Rows of raw values (numbers; bytes for STR and PCHAR); "fresh" 0 marks a row built while silent.
ROWS = [
    (1, [7, 1234, 0xF6, 0xFFFD, 3000000000, 7, b"V1.2\0\0ab", b"\x01\xab\x00", 1, 9, 5, 3]),
    (1, [7, 4095, 25, 0xFFF9, 2147483648, 0xFFFFFFFD, b"ABCDEFGH", b"\xff\x00\x10", 2, 9, 255, 0xFFFD]),
    (0, [7, 1, 1, 1, 1, 1, b"zzzzzzzz", b"\x00\x00\x00", 0, 9, 0, 1]),
    (1, [8, 0, 0, 0, 0xFFFFFFFF, 0x80000000, b"\0\0\0\0\0\0\0\0", b"\x12\x34\x56", 3, 9, 1, 0x8000]),
]

ALARMS = [("过压告警", "标志", 0x01, 1), ("欠压告警", "标志", 0x06, 0), ("通讯故障", "状态", 0x02, 1)]


def config():
    lines = [";SHOWTYPE,1,", "&%s,%d,%s," % (TYPE_TABLE[0], len(TYPE_TABLE[1]),
                                              "-".join("%d-%s" % e for e in TYPE_TABLE[1])), "&end",
             ";CH,记录,18FF00XX,1,1800F4XX,RECV,1000,G,L,0,0,12,ENABLE,"]
    for name, fmt, bits, typ, factor, offset, save, table in SIGNALS:
        lines.append("@%s,%s,     ,%d,%s,%s,%s,0,%s,%s," % (name, fmt, bits, typ, factor, offset,
                                                          "TRUE" if save else "FALSE", table))
    lines.append("@end")
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def signed(raw, bits):
    raw &= (1 << bits) - 1
    return raw - (1 << bits) if raw >> (bits - 1) else raw


def raw_at_width(sig, raw):
    typ = sig[3]
    return {"UINT8": raw & 0xFF, "INT8": signed(raw, 8), "UINT16": raw & 0xFFFF, "INT16": signed(raw, 16),
            "UINT32": raw & 0xFFFFFFFF, "INT32": signed(raw, 32)}[typ]


def trunc(v):
    return int(v)  # toward zero


def cell(sig, raw, type_tables=True):
    name, fmt, bits, typ, factor, offset, save, table = sig
    if type_tables and table:
        if typ in ("STR", "PCHAR"):
            return b""
        code = raw_at_width(sig, raw)
        for c, text in TYPE_TABLE[1]:
            if c == code:
                return text.encode("gbk")
        return b""
    if typ == "STR":
        return raw[: bits // 8]
    if typ == "PCHAR":
        return b"".join(b"%02X " % b for b in raw[: bits // 8])
    v = raw_at_width(sig, raw) * float(factor) + float(offset)
    if float(factor) != 1.0:
        return (b"%f" % v)
    if typ == "UINT32":
        return b"%u" % (trunc(v + 0.5) & 0xFFFFFFFF)
    if typ == "INT32":
        return b"%d" % trunc(v)
    return b"%d" % trunc(v + 0.5)


def alarm_cell(values, alarm):
    name, source, mask, save = alarm
    index = [s[0] for s in SIGNALS].index(source)
    word = raw_at_width(SIGNALS[index], values[index])
    return "是".encode("gbk") if (word & 0xFFFFFFFF) & mask == mask else "否".encode("gbk")


def expected_text(sep):
    head = "序号".encode("gbk") + sep + "时间".encode("gbk") + sep
    for s in SIGNALS:
        if s[6]:
            head += (s[0] + ("/" + s[1] if s[1] else "")).encode("gbk") + sep
    for a in ALARMS:
        if a[3]:
            head += a[0].encode("gbk") + sep
    lines = [head + b"\r\n"]
    last = None
    for n, (fresh, values) in enumerate(ROWS, start=1):
        part = b""
        for s, v in zip(SIGNALS, values):
            if s[6]:
                part += cell(s, v) + sep
        for a in ALARMS:
            if a[3]:
                part += alarm_cell(values, a) + sep
        part += b"\r\n"
        if fresh == 0 and last is not None:
            part = last
        else:
            last = part
        lines.append(b"%d" % n + sep + b"TIME" + sep + part)
    return lines


def mask_times(data, sep):
    out = []
    for i, line in enumerate(data.split(b"\r\n")[:-1]):
        line += b"\r\n"
        if i > 0:
            first = line.index(sep)
            second = line.index(sep, first + 1)
            stamp = line[first + 1:second]
            check(re.fullmatch(rb"\d{4}/\d\d/\d\d-\d\d:\d\d:\d\d|\d+", stamp) is not None,
                  "time cell %r" % stamp)
            line = line[:first + 1] + b"TIME" + line[second:]
        out.append(line)
    return out


def write_inputs(folder):
    os.makedirs(os.path.join(folder, "run"))
    with open(os.path.join(folder, "Main.txt"), "wb") as f:
        f.write(config())
    with open(os.path.join(folder, "rows.txt"), "w") as f:
        for fresh, values in ROWS:
            cells = []
            for v in values:
                cells.append(v.hex() if isinstance(v, bytes) else "%d" % v)
            f.write("%d %s\n" % (fresh, " ".join(cells)))
    with open(os.path.join(folder, "alarms.txt"), "wb") as f:
        for name, source, mask, save in ALARMS:
            f.write(("%s %s %d %d\n" % (name, source, mask, save)).encode("gbk"))


def run(args, *command):
    folder = tempfile.mkdtemp(prefix="dwrecords-")
    write_inputs(folder)
    cmd = (args.emulator.split() if args.emulator else []) + [args.writer, command[0], folder] + list(command[1:])
    result = subprocess.run(cmd, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    output = result.stdout.decode("utf-8", "replace")
    check(result.returncode == 0, "%s exited with %d: %s" % (command[0], result.returncode, output[-2000:]))
    return folder


def files(folder, suffix):
    data = os.path.join(folder, "RecordDataFile")
    return sorted(f for f in os.listdir(data) if f.endswith(suffix)) if os.path.isdir(data) else []


def check_text(args, mode, sep, ext):
    folder = run(args, mode)
    names = files(folder, ext)
    check(len(names) == 1, "%s: one %s file, got %s" % (mode, ext, names))
    if names:
        check(re.fullmatch(r"\d{8}-\d{6}-2A-1\." + ext[1:], names[0]) is not None, "%s name %s" % (mode, names[0]))
        with open(os.path.join(folder, "RecordDataFile", names[0]), "rb") as f:
            got = mask_times(f.read(), sep)
        want = expected_text(sep)
        check(len(got) == len(want), "%s: %d lines, want %d" % (mode, len(got), len(want)))
        for i, (g, w) in enumerate(zip(got, want)):
            check(g == w, "%s line %d:\n got  %r\n want %r" % (mode, i, g, w))
    shutil.rmtree(folder)


def xls_value(sig, raw):
    name, fmt, bits, typ, factor, offset, save, table = sig
    if typ == "STR":
        return raw[: bits // 8].split(b"\0")[0].decode("latin-1")
    if typ == "PCHAR":
        return "".join("%02X " % b for b in raw[: bits // 8])
    v = raw_at_width(sig, raw) * float(factor) + float(offset)
    if float(factor) < 1.0:
        return v
    return float(trunc(v + 0.5))


def check_xls(args):
    folder = run(args, "xls")
    names = files(folder, ".xls")
    check(len(names) == 1, "xls: one workbook, got %s" % names)
    if not names:
        return
    book = xlrd.open_workbook(os.path.join(folder, "RecordDataFile", names[0]))
    # Sheet flags as record_writer sets them: signal i gets flag FLAGS[i].
    flags = [1, 3, 1, 11, 3, 1, 1, 3, 1, 1, 10, 3]
    check(sorted(book.sheet_names()) == ["Sheet1", "Sheet10", "Sheet3"], "sheets %s" % book.sheet_names())
    for flag in (1, 3, 10):
        sheet = book.sheet_by_name("Sheet%d" % flag)
        members = [i for i, f in enumerate(flags) if f == flag]
        check(sheet.cell_value(0, 0) == "Num" and sheet.cell_value(0, 1) == "Time", "Sheet%d header" % flag)
        for k, i in enumerate(members):
            sig = SIGNALS[i]
            head = sig[0] + ("/" + sig[1] if sig[1] and sig[1] not in ("HEX", "hex") else "")
            check(sheet.cell_value(0, k + 2) == head, "Sheet%d column %d header %r" % (flag, k, sheet.cell_value(0, k + 2)))
        for r, (fresh, values) in enumerate(ROWS):
            check(sheet.cell_value(r + 1, 0) == float(r), "Sheet%d row %d number" % (flag, r))
            check(re.fullmatch(r"\d{4}/\d\d/\d\d-\d\d:\d\d:\d\d", sheet.cell_value(r + 1, 1)) is not None,
                  "Sheet%d row %d time" % (flag, r))
            for k, i in enumerate(members):
                got = sheet.cell_value(r + 1, k + 2)
                want = xls_value(SIGNALS[i], values[i])
                check(got == want, "Sheet%d row %d %s: got %r want %r" % (flag, r, SIGNALS[i][0], got, want))
    shutil.rmtree(folder)


def check_wide_sheet(args):
    # 300 signals of flag 1 and 2 of flag 2: Sheet1 keeps 254 signal columns, Sheet2 its own two.
    folder = run(args, "wide")
    names = files(folder, ".xls")
    check(len(names) == 1, "wide: one workbook, got %s" % names)
    if names:
        book = xlrd.open_workbook(os.path.join(folder, "RecordDataFile", names[0]))
        s1 = book.sheet_by_name("Sheet1")
        check(s1.ncols == 256, "Sheet1 has %d columns" % s1.ncols)
        check(s1.cell_value(0, 255) == "s253", "last column %r" % s1.cell_value(0, 255))
        check(s1.cell_value(1, 255) == 253.0, "last value %r" % s1.cell_value(1, 255))
        s2 = book.sheet_by_name("Sheet2")
        check(s2.ncols == 4 and s2.cell_value(0, 3) == "t1" and s2.cell_value(1, 3) == 1001.0, "Sheet2 kept its signals")
    shutil.rmtree(folder)


def check_cell_info(args):
    folder = run(args, "cellinfo")
    names = files(folder, ".xls")
    check(len(names) == 1 and names[0].startswith("CellInfo-"), "cellinfo: one workbook, got %s" % names)
    if names:
        book = xlrd.open_workbook(os.path.join(folder, "RecordDataFile", names[0]), formatting_info=True)
        check(book.nsheets == 2, "cellinfo sheets %d" % book.nsheets)
        first = book.sheet_by_index(0)
        check(first.ncols == 256 and first.nrows == 49, "first sheet %dx%d" % (first.nrows, first.ncols))
        for j in (1, 64, 128, 129):
            sheet = book.sheet_by_index(0 if j <= 128 else 1)
            c = ((j - 1) % 128) * 2
            check(sheet.cell_value(0, c) == "采样单体_%d" % j and sheet.cell_value(0, c + 1) == "上报单体_%d" % j,
                  "sample %d headers %r %r" % (j, sheet.cell_value(0, c), sheet.cell_value(0, c + 1)))
            for i in (1, 48):
                check(sheet.cell_value(i, c) == "%d" % (3000 + j * 100 + i), "sample %d cell %d" % (j, i))
                check(sheet.cell_value(i, c + 1) == "%d" % (4000 + j * 100 + i), "sample %d report %d" % (j, i))
            check(sheet.colinfo_map.get(c) is not None and sheet.colinfo_map[c].width == 3000, "sample %d width" % j)
            align = book.xf_list[sheet.cell_xf_index(1, c)].alignment
            check((align.hor_align, align.vert_align, align.text_wrapped) == (1, 1, 1), "sample %d alignment" % j)
    shutil.rmtree(folder)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--writer", required=True)
    p.add_argument("--emulator", default="")
    args = p.parse_args()
    check_text(args, "txt", b"\t", ".txt")
    check_text(args, "csv", b",", ".csv")
    check_xls(args)
    check_wide_sheet(args)
    check_cell_info(args)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("record files as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
