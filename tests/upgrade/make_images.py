#!/usr/bin/env python3
"""Writes the firmware images of the upgrade tests and benchmark into a folder: fw8.bin, fw1000.bin,
fw393216.bin (its last packets fall into segment 1) and fw1048576.bin. Each is pseudo-random bytes (the same
on every run) ending in the CRC-32 of the rest, little-endian, as devsim's bootloader checks it.

usage: make_images.py FOLDER [SIZE ...]"""
import os
import random
import struct
import sys
import zlib

SIZES = [8, 1000, 393216, 1048576]


def image(size):
    rng = random.Random(size)
    body = bytes(rng.getrandbits(8) for _ in range(size - 4))
    return body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    folder = sys.argv[1]
    sizes = [int(s) for s in sys.argv[2:]] or SIZES
    os.makedirs(folder, exist_ok=True)
    for size in sizes:
        path = os.path.join(folder, "fw%d.bin" % size)
        data = image(size)
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
