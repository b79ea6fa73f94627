#!/usr/bin/env python3
"""Makes the layout-2 sample (a battery of 72 modules of 8 cells in three packs, shown as PACK2: modules
13 to 42 at 0x8C to 0xA9) beside this script: its main channel configuration with every name the layout-2
page reads and writes (a status channel and the four parameter and balance frames per module, the six
TESTSEND frames of the simulated master), ServerConfig.txt, toolbarpara.bin (layout 2, two pages, PACK2),
lastset.bin (500 kbit/s, enters the system at start), "para_cmd_2_1.txt" (4200 and 2800) and the devsim
scenario layout2.scn: modules confirm a parameter send after 2 s, except 0x8D (never) and 0x8E (all but
one parameter); 0x8F also reports its clock in its parameter frames; balancing commands show in the
modules' states.

    samples/layout2/make-sample.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import balancefiles  # noqa: E402
import samplefiles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    config = balancefiles.Config("均衡电池系统(layout 2)主配置文件：72个模组，每个模组8串单体，3个PACK")
    for j in range(72):
        n, a = j + 1, 0x80 + j
        config.channel("M%d状态" % n, [("M%d_Cell%d" % (n, k), "UINT16") for k in range(1, 9)] + [
            ("M%d_Temp1" % n, "UINT8", "1", "-40"), ("M%d_PackBal" % n, "UINT8"), ("M%d_CellBal1" % n, "UINT8"),
            ("M%d_CellBal2" % n, "UINT8"), ("M%d_CellArg" % n, "UINT16"), ("M%d_S_HardVer" % n, "UINT16"),
            ("M%d_S_SoftVer" % n, "UINT16"), ("M%d_S_vendor" % n, "STR", "1", "0", "DEC", 32),
            ("M%d_S_DevID" % n, "UINT32"), ("M%d_BalanceHighLimit" % n, "UINT16"),
            ("M%d_BalanceLowLimit" % n, "UINT16")])
        balancefiles.epara_channels(config, "M%d" % n, a, clock=a == 0x8F)
    for t in range(1, 7):
        if t <= 3:
            signals = [("TEST%d_Heartbeat" % t, "UINT8"), ("TEST%d_Mode" % t, "UINT8")]
        else:
            first = 0x80 + 32 * (t - 4)
            signals = [("Pack_Bal_Ctrl_%X" % a, "UINT8") for a in range(first, min(first + 32, 0x80 + 72))]
        config.channel("TESTSEND%d" % t, signals, direction="SEND", enable=t <= 3)

    scn = ["# devsim scenario of the layout-2 sample: raw values (the page shows them without factor), cells",
           "# around 3.3 V with one module over 4200 and one under 2800 (para_cmd_2_1.txt), parameters that",
           "# modules confirm 2 s after a write while the command is 0x38 (0x8D never, 0x8E all but one), and",
           "# balancing commands that show as the modules' states; 0x8F's parameter frames end in its clock.",
           "config Systems/Layout2/MainConfig.txt", "address 1", "bus CAN1", "seed 2", "",
           "M*_Cell* = sine 3300 20 120s each 0.3 noise 2", "M*_CellArg = sine 3300 5 120s each 0.3",
           "M20_Cell3 = sine 4230 20 60s", "M25_Cell6 = sine 2770 20 60s",
           "M*_Temp1 = sine 25 12 240s each 0.2 noise 1", "M*_S_HardVer = 0x0102 raw", "M*_S_SoftVer = 0x0315 raw",
           "M*_S_vendor = text \"PL\"", "M*_S_DevID = 0x20261200 raw each 1", "M*_BalanceHighLimit = 3650",
           "M*_BalanceLowLimit = 3100", "M*_S_Mode = 1", "M16_S_RTC = clock"]
    scn += ["M*_S_%s = %d" % (p, 100 + 10 * i) for i, p in enumerate(balancefiles.PARAMETERS)]
    scn.append("")
    for j in range(72):
        n, a = j + 1, 0x80 + j
        behaviour = "never" if a == 0x8D else "partial" if a == 0x8E else "confirm"
        scn += balancefiles.epara_echoes("M%d" % n, behaviour)
        scn += balancefiles.balance_echoes("M%d" % n, a)
    samplefiles.write_sample(HERE, "Layout2", "均衡电池系统(72模组)", config, 2, ["均衡参数", "模组总览"], 500,
                             "\n".join(scn) + "\n", pack=1)
    samplefiles.write(os.path.join(HERE, "para_cmd_2_1.txt"), b"4200\r\n2800\r\n")


if __name__ == "__main__":
    main()
