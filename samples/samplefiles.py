"""What the customer-layout samples (samples/layout1 ... layout6) write, each from its make-sample.py: the
main channel configuration (GBK, CR LF), its "ServerConfig.txt" entry, the tool settings "toolbarpara.bin"
(customer layout, page count, titles, page order), the launcher's "lastset.bin", which enters the system
at start, and the device window's page passwords "password.bin" (none set). Files are written through a temporary file and a move.
"""
import os
import struct

ADDRESS = 1            # the device address of every sample (XX in the identifiers)
BIT_RATES = {1000: 0, 800: 1, 500: 2, 250: 3, 125: 4}   # the launcher's bit-rate list
TYPE_BITS = {"UINT8": 8, "INT8": 8, "UINT16": 16, "INT16": 16, "UINT32": 32, "INT32": 32}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


class Config:
    """A main channel configuration: RECV channels of E frames, each requested once a second."""

    def __init__(self, title):
        self.lines = ["// " + title,
                      "// 通道行：;CH,名称,帧ID,命令字,请求ID,方向,周期ms,帧类型,字节序,TAB页,列表,行数,使能,",
                      "// 信号行：@名称,显示格式,起始位,位长,数据类型,系数,偏移,初值,保存,类型名,",
                      ";TAB,1,数据,", ";隐藏tab界面:,否,", ";屏蔽通道数据接收不全提示:,否,", ""]
        self.channels = 0
        self.signals = 0
        self.frames = 0       # frames the device sends per second, all channels together
        self.names = []

    def channel(self, name, signals, period=1000):
        """signals: (name, type, factor, offset) tuples."""
        n = self.channels
        self.channels += 1
        assert self.channels <= 200, "more channels than the identifiers leave room for"
        ident = "18%02XF4XX" % (0x20 + n)
        self.lines.append(";CH,%s,%s,%d,1800F4XX,RECV,%d,E,B,0,%d,%d,ENABLE," %
                          (name, ident, n + 1, period, min(n, 39), len(signals)))
        bits = 0
        for sig in signals:
            sname, stype = sig[0], sig[1]
            factor = sig[2] if len(sig) > 2 else "1"
            offset = sig[3] if len(sig) > 3 else "0"
            self.lines.append("@%s,DEC,     ,%d,%s,%s,%s,0,TRUE,," % (sname, TYPE_BITS[stype], stype, factor, offset))
            bits += TYPE_BITS[stype]
            self.names.append(sname)
        self.lines.append("@end")
        self.lines.append("")
        self.signals += len(signals)
        self.frames += (bits // 8 + 5) // 6 * 1000 // period

    def bus_share(self, kbps):
        """The share of the bus the device's answers take: an extended frame of 8 bytes is about 130 bits
        with its stuffing."""
        return self.frames * 130.0 / (kbps * 1000.0)

    def save(self, path):
        assert len(set(self.names)) == len(self.names), "a signal name twice"
        write(path, ("\r\n".join(self.lines) + "\r\n").encode("gbk"))


def server_config(path, main_path, name):
    write(path, ("%s:%s\r\n" % (main_path, name)).encode("gbk"))


def tool_settings(path, layout, titles, order=(0, 1, 2, 3, 4), pack=0, screen=1):
    """"toolbarpara.bin" (112 bytes): every tool-bar button, the screen size (1: 1280 x 800), the layout,
    the page count (one per title) and titles (19 bytes and a NUL at most), the pack, the page order."""
    data = bytearray(112)
    struct.pack_into("<HBBB", data, 0, 0x1FFF, screen, layout, len(titles))
    for k, title in enumerate(titles):
        raw = title.encode("gbk")
        assert len(raw) <= 20
        data[5 + 20 * k:5 + 20 * k + len(raw)] = raw
    data[105] = pack
    data[106:111] = bytes(order)
    write(path, bytes(data))


def last_set(path, kbps):
    """"lastset.bin" (24 bytes): CAN, CAN1, the first system, device address 1, the bit rate, and entering
    the system at start (byte 20)."""
    data = bytearray(24)
    data[14] = ADDRESS
    data[18] = BIT_RATES[kbps]
    data[20] = 1
    write(path, bytes(data))


def page_passwords(path):
    """"password.bin": the 50 page-password lines, every one empty (no page asks for a password); the
    device window warns when the file is missing."""
    write(path, "".join("@password%d:\n" % k for k in range(50)).encode())


def write_sample(here, folder, system_name, config, layout, titles, kbps, scenario, pack=0):
    main = os.path.join(here, "Systems", folder, "MainConfig.txt")
    config.save(main)
    server_config(os.path.join(here, "ServerConfig.txt"), "Systems\\%s\\MainConfig.txt" % folder, system_name)
    tool_settings(os.path.join(here, "toolbarpara.bin"), layout, titles, pack=pack)
    last_set(os.path.join(here, "lastset.bin"), kbps)
    page_passwords(os.path.join(here, "password.bin"))
    name = os.path.basename(here)
    write(os.path.join(here, name + ".scn"), scenario.encode("utf-8"))
    share = config.bus_share(kbps)
    assert config.channels <= 500 and share <= 0.5, (config.channels, share)
    print("%s: %d channels, %d signals, %d frames/s, %.0f%% of %d kbit/s" %
          (name, config.channels, config.signals, config.frames, share * 100, kbps))
