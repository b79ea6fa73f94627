#!/usr/bin/env python3
"""The demo works out of the box: the launcher's remembered address (lastset.bin) is the demo device's
(demo.scn), the replay file holds whole records of that device that the replay source can play, and each
parameter rule (RecordPara/pararuleinfo) stores its signal's type from the main configuration, by which the
rule editor shows the rule's value."""
import re
import struct
import sys

demo = sys.argv[1]
fails = 0
checks = 0


def check(what, ok):
    global fails, checks
    print(("ok: " if ok else "FAILED: ") + what)
    fails += 0 if ok else 1
    checks += 1


scenario = open(demo + "/demo.scn", encoding="utf-8").read()
address = int(re.search(r"^address (\d+)$", scenario, re.M).group(1))
lastset = open(demo + "/lastset.bin", "rb").read()
check("lastset.bin is a whole record of 24 bytes", len(lastset) == 24)
check("the launcher's device address (byte 14, decimal) is the demo device's, %d" % address,
      lastset[13] == 0 and lastset[14] == address)
check("the source is CAN on CAN1", lastset[0] == 0 and lastset[2] == 0)
replay = open(demo + "/demo-replay.bin", "rb").read()
records = [replay[i:i + 16] for i in range(0, len(replay), 16)]
check("the replay file holds whole 16-byte records", len(replay) % 16 == 0 and len(records) > 100)
times = [struct.unpack_from("<I", r)[0] for r in records]
check("its times run forward over some seconds", times == sorted(times) and times[-1] - times[0] >= 5000)
check("every record is of the demo device (identifier's low byte)", all(r[7] == address for r in records))
# The rule editor's type codes: text 0, UINT8 1, INT8 2, UINT16 3, INT16 4, UINT32 5, INT32 6.
codes = {"STR": 0, "PCHAR": 0, "UINT8": 1, "INT8": 2, "UINT16": 3, "INT16": 4, "UINT32": 5, "INT32": 6}
types = {}
for line in open(demo + "/Systems/DemoPack/MainConfig.txt", encoding="gbk"):
    fields = line.rstrip("\r\n").split(",")
    if line.startswith("@") and len(fields) > 4 and fields[4].strip() in codes:
        types[fields[0][1:]] = codes[fields[4].strip()]
rules = open(demo + "/RecordPara/pararuleinfo", "rb").read()
check("the rule file holds whole 88-byte records", len(rules) % 88 == 0 and len(rules) > 0)
for i in range(0, len(rules) - 87, 88):
    name = rules[i:i + 20].split(b"\0")[0].decode("gbk")
    stored = struct.unpack_from("<I", rules, i + 20)[0]
    check("the rule on %s stores its type %s (stored %d)" % (name, types.get(name), stored),
          types.get(name) == stored)
print("%d passed, %d failed" % (checks - fails, fails))
sys.exit(1 if fails else 0)
