"""The main channel configurations of the balancing samples (samples/layout2 and samples/layout4): RECV
channels the device sends (requested once a second, or sent by devsim by itself while the master asks)
and SEND channels the pages write (off until a page switches them on), with text signals. The other
files (ServerConfig.txt, toolbarpara.bin, lastset.bin, the scenario) are written by samplefiles.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import samplefiles  # noqa: E402

BITS = {"UINT8": 8, "INT8": 8, "UINT16": 16, "INT16": 16, "UINT32": 32, "INT32": 32}
PARAMETERS = ["2223", "2324", "2425", "2526", "2627", "2728", "2829", "2930", "3031", "3132", "3233",
              "3334", "3435", "35365"]


class Config(samplefiles.Config):
    """Channels of either direction; identifiers 18 20 F4 XX on, one per channel (500 at most)."""

    def channel(self, name, signals, period=1000, direction="RECV", frame="E", enable=True, tab=0):
        """signals: (name, type[, factor, offset, format, bits]) tuples; STR and PCHAR give their bits."""
        n = self.channels
        self.channels += 1
        assert self.channels <= 500, "more channels than the engine takes"
        ident = "%02X%02XF4XX" % (0x18 + n // 200, 0x20 + n % 200)
        self.lines.append(";CH,%s,%s,%d,1800F4XX,%s,%d,%s,B,%d,%d,%d,%s," %
                          (name, ident, n % 250 + 1, direction, period, frame, tab, min(n, 39), len(signals),
                           "ENABLE" if enable else "DISABLE"))
        bits = 0
        for sig in signals:
            sname, stype = sig[0], sig[1]
            factor = sig[2] if len(sig) > 2 else "1"
            offset = sig[3] if len(sig) > 3 else "0"
            fmt = sig[4] if len(sig) > 4 else "DEC"
            width = sig[5] if len(sig) > 5 else BITS[stype]
            self.lines.append("@%s,%s,     ,%d,%s,%s,%s,0,TRUE,," % (sname, fmt, width, stype, factor, offset))
            bits += width
            self.names.append(sname)
        self.lines.append("@end")
        self.lines.append("")
        self.signals += len(signals)
        if direction == "RECV":
            self.frames += (bits // 8 + 5) // 6 * 1000 // period


def epara_channels(config, prefix, address, clock=False):
    """The module's parameter frames: the status it reports (requested once a second), the control frame
    and the command frame the pages write. With `clock` both parameter frames end in the module's clock
    (RTC, a UINT32 shown as a time), which the send's check lets differ by up to 9 s."""
    rtc = lambda kind: [("%s_%s_RTC" % (prefix, kind), "UINT32", "1", "0", "H:M:S-Y/M/D")] if clock else []
    config.channel("EPARA参数状态_%X" % address, [("%s_S_Mode" % prefix, "UINT8")] +
                   [("%s_S_%s" % (prefix, p), "UINT16") for p in PARAMETERS] + rtc("S"))
    config.channel("EPARA参数控制_%X" % address, [("%s_C_Mode" % prefix, "UINT8")] +
                   [("%s_C_%s" % (prefix, p), "UINT16") for p in PARAMETERS] + rtc("C"),
                   direction="SEND", enable=False)
    config.channel("下发控制使能开关_%X" % address, [("%s_C_EPARA参数" % prefix, "UINT8"),
                                                  ("%s_C_强制IO&Boot" % prefix, "UINT8")],
                   direction="SEND", enable=False)
    config.channel("均衡控制_%X" % address, [("%s_C_Balance%d" % (prefix, k), "UINT8") for k in range(1, 9)],
                   direction="SEND", enable=False)


def epara_echoes(prefix, behaviour):
    """devsim lines of a module's parameter send: "confirm" reports every written parameter 2 s after a
    write while the command holds 0x38, "partial" all but the last, "never" none."""
    lines = []
    shown = PARAMETERS if behaviour == "confirm" else PARAMETERS[:-1] if behaviour == "partial" else []
    for p in shown:
        lines.append("echo %s_C_%s -> %s_S_%s after 2s if %s_C_EPARA参数 = 56" % (prefix, p, prefix, p, prefix))
    return lines


def balance_echoes(prefix, address):
    """devsim lines of a module's balancing: each cell's command in its 2-bit field of CellBal1/2, the pack
    command in PackBal."""
    lines = []
    for k in range(1, 9):
        lines.append("echo %s_C_Balance%d -> %s_CellBal%d bits %d 2" % (prefix, k, prefix, 1 if k <= 4 else 2,
                                                                         2 * ((k - 1) % 4)))
    lines.append("echo Pack_Bal_Ctrl_%X -> %s_PackBal" % (address, prefix))
    return lines
