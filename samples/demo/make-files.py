#!/usr/bin/env python3
"""Makes the demo's binary files beside this script:
- lastset.bin, the launcher's last choices (24 bytes): CAN, CAN1, the first system and device address 1,
  the demo pack's address, so that the launcher's Start and entering the system find the pack at once;
- demo-replay.bin, the demo pack's traffic as devsim plays it, for the replay-file source, in the program's
  replay format (16-byte records: u32 little-endian time in ms, identifier big-endian, 8 data bytes).

    samples/demo/make-files.py DEVSIM [SECONDS]      (devsim of the native build; default 20 s)

It plays the adapter side of the virtual bus, as our ControlCAN.dll does: says hello, starts CAN1, asks every
requested channel of the demo once a second (as the device window does) and keeps every frame the pack
sends. The requests themselves are not recorded: a replay carries what the device sent.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MAGIC, VERSION = 0x53554256, 1
FRAMES, HELLO, WELCOME, CHANNEL, BYE = 1, 2, 3, 6, 7
ADDRESS = 1
# (request identifier, command) of the channels the pack answers on request: G, E and S channels.
REQUESTS = [(0x1800F400 | ADDRESS, command) for command in (1, 2, 4, 6, 7)]


def header(kind, count, seq=0):
    return struct.pack("<IBBHI", MAGIC, VERSION, kind, count, seq)


def request(ident, command):
    d = [0xFE, command, 0xFF, 0xFF, 0x02, 0x00, 0x00]
    d.append(sum(d) & 0xFF)
    return struct.pack("<IIBBBB8s", ident, 0, 0, 0x01, 8, 0, bytes(d))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    devsim, seconds = sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    with tempfile.TemporaryDirectory() as tmp:
        port_file = os.path.join(tmp, "port")
        sim = subprocess.Popen([devsim, "--port", "0", "--port-file", port_file, "--no-stdin", "--quiet",
                                os.path.join(HERE, "demo.scn")], stdout=subprocess.DEVNULL)
        try:
            for _ in range(500):
                if os.path.exists(port_file) and open(port_file).read().strip():
                    break
                time.sleep(0.01)
            port = int(open(port_file).read())
            records = record(port, seconds)
        finally:
            sim.terminate()
            sim.wait()
    write("demo-replay.bin", b"".join(records))
    print("demo-replay.bin: %d records" % len(records))
    lastset = bytearray(24)
    lastset[14] = ADDRESS  # byte 13 (0: the address shown in decimal), byte 14 the address of row 0
    write("lastset.bin", bytes(lastset))


def write(name, data):
    out = os.path.join(HERE, name)
    with open(out + ".tmp", "wb") as f:
        f.write(data)
    os.replace(out + ".tmp", out)


def record(port, seconds):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.settimeout(0.05)
    peer = ("127.0.0.1", port)
    sock.sendto(header(HELLO, 1) + struct.pack("<III", os.getpid(), 4, 0), peer)
    # CAN1 started at 500 kbit/s (index 2 of the bit-rate table) on a USBCAN_II (type 4), adapter 0.
    sock.sendto(header(CHANNEL, 1) + struct.pack("<BBBBI", 0, 1, 2, 0, 4), peer)
    records, start, next_ask, seq = [], time.monotonic(), 0.0, 0
    while time.monotonic() - start < seconds:
        now = time.monotonic() - start
        if now >= next_ask:
            seq += 1
            body = b"".join(request(i, c) for i, c in REQUESTS)
            sock.sendto(header(FRAMES, len(REQUESTS), seq) + body, peer)
            next_ask += 1.0
        try:
            data = sock.recv(65536)
        except socket.timeout:
            continue
        magic, version, kind, count, _ = struct.unpack_from("<IBBHI", data)
        if magic != MAGIC or kind != FRAMES:
            continue
        ms = int((time.monotonic() - start) * 1000)
        for k in range(count):
            ident, _, channel, flags, length, _, payload = struct.unpack_from("<IIBBBB8s", data, 12 + 20 * k)
            if channel == 0 and flags == 0x01:  # extended data frames of CAN1, as the program keeps them
                records.append(struct.pack("<I", ms) + struct.pack(">I", ident) + payload)
    sock.sendto(header(BYE, 0), peer)
    return records


if __name__ == "__main__":
    main()
