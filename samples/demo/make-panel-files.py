#!/usr/bin/env python3
"""Makes the records that the device window's bar-code check and speed estimate read when they open, so
that the demo opens them without a "file open failed" box:
- LastBarcodeInfo.bin, the last bar-code record (180 bytes): no code set yet, all fields zero;
- RecordPara/vehiclepara, the speed estimate's parameters (200 bytes: 13 parameters and the five variables
  as little-endian doubles, then the torque signal's name, 56 bytes): a 1000 kg car with 0.6 m wheels, a
  10:1 gear box, 90 % transmission, no grade, f 0.015, Cd 0.3 over 2 m², air 1.2 kg/m³, g 9.8, δ 1.05; no
  torque signal named (the demo pack has none);
- RecordPara/pararuleinfo, the parameter rule editor's rules (88-byte records: the data name in 20 bytes,
  its type code at 20, the rule code, the signed and the unsigned limit, the text in 52 bytes): one rule,
  "单体过压阈值设置" less than 5. The type code is the signal's own type in the main configuration
  (UINT16 there), as the editor stores it: the editor shows the value by that type.

    samples/demo/make-panel-files.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PARAMETERS = [1000, 0, 2, 0.6, 10, 1, 0.9, 0, 0.015, 0.3, 1.2, 9.8, 1.05]
MAIN_CONFIG = os.path.join(HERE, "Systems", "DemoPack", "MainConfig.txt")
# The editor's type codes: text 0, UINT8 1, INT8 2, UINT16 3, INT16 4, UINT32 5, INT32 6.
TYPE_CODES = {"STR": 0, "PCHAR": 0, "UINT8": 1, "INT8": 2, "UINT16": 3, "INT16": 4, "UINT32": 5, "INT32": 6}
RULES = [("单体过压阈值设置", 1, 5)]  # data name, rule code (1 is "less than"), limit


def signal_type(name):
    """The type code of a signal line ("@NAME,...,TYPE,...") of the demo's main configuration."""
    with open(MAIN_CONFIG, encoding="gbk") as f:
        for line in f:
            fields = line.rstrip("\r\n").split(",")
            if line.startswith("@") and fields[0][1:] == name and len(fields) > 4:
                return TYPE_CODES[fields[4].strip()]
    raise SystemExit("%s: no signal %s" % (MAIN_CONFIG, name))


def rule_record(name, code, limit):
    typ = signal_type(name)
    signed = limit if typ in (2, 4, 6) else 0
    unsigned = limit if typ not in (2, 4, 6) else 0
    text = b"" if typ else str(limit).encode("gbk")
    record = struct.pack("<20sIiiI52s", name.encode("gbk"), typ, code, signed, unsigned, text)
    assert len(record) == 88
    return record


def main():
    with open(os.path.join(HERE, "LastBarcodeInfo.bin"), "wb") as f:
        f.write(bytes(180))
    os.makedirs(os.path.join(HERE, "RecordPara"), exist_ok=True)
    data = struct.pack("<18d", *(PARAMETERS + [0.0] * 5)) + bytes(56)
    assert len(data) == 200
    with open(os.path.join(HERE, "RecordPara", "vehiclepara"), "wb") as f:
        f.write(data)
    with open(os.path.join(HERE, "RecordPara", "pararuleinfo"), "wb") as f:
        f.write(b"".join(rule_record(*rule) for rule in RULES))


if __name__ == "__main__":
    main()
