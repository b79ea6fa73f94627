#!/usr/bin/env python3
"""Writes the flash-history fixtures into a folder: the parse configurations (GBK), the device's items and
index for devsim's history store (app 0 big-endian, app 1 the same values little-endian), the stream
records, the record parse configuration, the devsim scenario, and this script's own decoding of a read
(the expected text file of the reader).

usage: make_fixtures.py FOLDER
       make_fixtures.py --decode FIRST LAST ORDER OUT   (the expected text of entries FIRST..LAST)

Item layout (ticks 4, values from byte 7, tick by tick): Volt UINT16 size 2 factor 0.001 step 1; Temp INT8
size 1 offset -40 step 2; Code CHAR size 4 step 4; Soc UINT32 size 3 factor 0.1 step 1: 33 bytes of an
item length of 40. Entry e is invalid (byte 0 not 0xFC) when e % 7 == 3 and has the time 0 when
e % 11 == 5; otherwise its time is BASE + 60 e.
"""
import os
import struct
import sys
import time

BASE = 1700000000
ENTRIES = 700
ITEM_LENGTH = 40
TICKS = 4
# name, type, size, factor, offset, step
FIELDS = [("Volt", "TYPE_UINT16", 2, 0.001, 0, 1), ("Temp", "TYPE_INT8", 1, 1, -40, 2),
          ("Code", "TYPE_CHAR", 4, 1, 0, 4), ("Soc", "TYPE_UINT32", 3, 0.1, 0, 1)]
STREAM_APP = 3
STREAM_COUNTS = {"small": (43, 32), "padded": (75, 12)}


def valid(e):
    return e % 7 != 3


def time_of(e):
    return 0 if e % 11 == 5 else BASE + 60 * e


def raw(field, e, k):
    if field == "Volt":
        return 3000 + 7 * e + 3 * k
    if field == "Temp":
        return 60 + (e + k) % 30
    if field == "Code":
        return b"C%03d" % (e % 1000)
    return 500000 + 1000 * e + k


def pack(value, size, little):
    data = value.to_bytes(4, "big")[4 - size:]
    return data[::-1] if little else data


def item(e, little):
    out = bytearray(ITEM_LENGTH)
    out[0] = 0xFC if valid(e) else 0x00
    out[1] = e & 0xFF
    out[3:7] = pack(time_of(e), 4, little)
    p = 7
    for k in range(TICKS):
        for name, kind, size, _, _, step in FIELDS:
            if k % step:
                continue
            v = raw(name, e, k)
            out[p:p + size] = v if kind == "TYPE_CHAR" else pack(v, size, little)
            p += size
    for i in range(p, ITEM_LENGTH):
        out[i] = (e * 31 + i) & 0xFF  # beyond the layout: bytes the decoding never reads
    return bytes(out)


def cell(name, kind, size, factor, offset, value):
    if kind == "TYPE_CHAR":
        return value.decode("ascii") + "\t"
    scaled = value * factor + offset
    if factor < 1.0:
        return "%g\t" % scaled
    bits = int(scaled) & 0xFFFFFFFF  # trunc, low 32 bits
    width = {"TYPE_UINT8": 8, "TYPE_INT8": 8, "TYPE_UINT16": 16, "TYPE_INT16": 16}.get(kind, 32)
    bits &= (1 << width) - 1
    if kind.startswith("TYPE_INT") and bits >= 1 << (width - 1):
        bits -= 1 << width
    return "%d\t" % bits


def decode(first, last):
    """The text file of a read of entries first..last: per valid item its ticks, the values of each field
    taken from the item's last value to its first (the decoder keeps them in reverse slot order)."""
    os.environ["TZ"] = "CST-8"
    time.tzset()
    lines = ["时间\t" + "".join(f[0] + "\t" for f in FIELDS)]
    for e in range(first, last + 1):
        if not valid(e):
            continue
        when = time.strftime("%Y/%m/%d-%H:%M:%S\t", time.localtime(time_of(e)))
        queues = {f[0]: [raw(f[0], e, k) for k in range(TICKS) if k % f[5] == 0][::-1] for f in FIELDS}
        for k in range(TICKS):
            line = when
            for name, kind, size, factor, offset, step in FIELDS:
                line += cell(name, kind, size, factor, offset, queues[name].pop(0)) if k % step == 0 else "\t"
            lines.append(line)
    return ("\r\n".join(lines) + "\r\n").encode("gbk")


def config(little):
    text = "// 闪存历史解析配置\n#define %s\n" % ("LITTLE_ENDIAN" if little else "BIG_ENDIAN")
    for app, name in ((0, "Pack"), (1, "PackLE")):
        text += ";RTDS_APP:%s,%d，%d,\n" % (name, 10 + app, TICKS)
        for f in FIELDS:
            text += "@%s,%s,%d,%s,%s,%d,\n" % (f[0], f[1], f[2], f[3], f[4], f[5])
        text += "@end\n"
    return text.encode("gbk")


def records(count, data_len):
    out = bytearray()
    for r in range(count):
        rec = bytearray((r * 7 + b * 13) & 0xFF for b in range(data_len))
        rec[0:4] = (BASE + r).to_bytes(4, "big")
        if data_len >= 8:
            rec[4:6] = (1000 + r).to_bytes(2, "big")
            rec[6:8] = (-r).to_bytes(2, "big", signed=True)
        out += rec
    return bytes(out)


def write(folder):
    os.makedirs(folder, exist_ok=True)
    def put(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    put("cfg_big.txt", config(False))
    put("cfg_little.txt", config(True))
    for app, little in ((0, False), (1, True)):
        put("items%d.bin" % app, b"".join(item(e, little) for e in range(ENTRIES)))
        put("index%d.bin" % app, b"".join(
            (time_of(e) if valid(e) else 0).to_bytes(4, "big") for e in range(ENTRIES)))
    for name, (count, data_len) in STREAM_COUNTS.items():
        put("records_%s.bin" % name, records(count, data_len))
    put("records_empty.bin", b"")
    for size in (16, 32):
        put("record_cfg%d.txt" % size,
            b"// stream records\n@start\n~%d,\n@4,0,3,1,count,\n@6,0,4,10,minus,\n@end\n" % size)
    put("expected_600.txt", decode(50, 649))
    put("expected_120_180.txt", decode(120, 180))
    put("history.scn", (
        "# The flash-history store of the reader's tests (address 0x21).\n"
        "device history\n"
        "address 0x21\n"
        "rate 8000\n"
        "apps 2\n"
        "app 0 items items0.bin item-length 40 index index0.bin capacity 4000\n"
        "app 1 items items1.bin item-length 40 index index1.bin capacity 4000 lock 1\n"
        "stream 3 records_padded.bin datalen 12\n"
        "stream 4 records_small.bin datalen 32\n"
        "stream 5 records_empty.bin datalen 12\n").encode())


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--decode":
        with open(sys.argv[5], "wb") as f:
            f.write(decode(int(sys.argv[2]), int(sys.argv[3])))
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])


if __name__ == "__main__":
    main()
