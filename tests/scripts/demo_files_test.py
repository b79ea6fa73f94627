#!/usr/bin/env python3
"""The demo works out of the box: the launcher's remembered address (lastset.bin) is the demo device's
(demo.scn), and the replay file holds whole records of that device that the replay source can play."""
import re
import struct
import sys

demo = sys.argv[1]
fails = 0


def check(what, ok):
    global fails
    print(("ok: " if ok else "FAILED: ") + what)
    fails += 0 if ok else 1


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
print("%d passed, %d failed" % (6 - fails, fails))
sys.exit(1 if fails else 0)
