#!/usr/bin/env python3
"""Makes the records that the device window's bar-code check and speed estimate read when they open, so
that the demo opens them without a "file open failed" box:
- LastBarcodeInfo.bin, the last bar-code record (180 bytes): no code set yet, all fields zero;
- RecordPara/vehiclepara, the speed estimate's parameters (200 bytes: 13 parameters and the five variables
  as little-endian doubles, then the torque signal's name, 56 bytes): a 1000 kg car with 0.6 m wheels, a
  10:1 gear box, 90 % transmission, no grade, f 0.015, Cd 0.3 over 2 m², air 1.2 kg/m³, g 9.8, δ 1.05; no
  torque signal named (the demo pack has none).

    samples/demo/make-panel-files.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PARAMETERS = [1000, 0, 2, 0.6, 10, 1, 0.9, 0, 0.015, 0.3, 1.2, 9.8, 1.05]


def main():
    with open(os.path.join(HERE, "LastBarcodeInfo.bin"), "wb") as f:
        f.write(bytes(180))
    os.makedirs(os.path.join(HERE, "RecordPara"), exist_ok=True)
    data = struct.pack("<18d", *(PARAMETERS + [0.0] * 5)) + bytes(56)
    assert len(data) == 200
    with open(os.path.join(HERE, "RecordPara", "vehiclepara"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
