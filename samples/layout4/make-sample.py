#!/usr/bin/env python3
"""Makes the layout-4 sample (a system of 96 modules 0x80 to 0xDF, 8 cells each) beside this script: its
main channel configuration with every name the three layout-4 pages read and write (one status channel per
module that devsim sends only while the master's request channel of its group is written, the six request
channels, the three pack-control frames and the four parameter and balance frames per module: about 10,000
signals in 489 channels), ServerConfig.txt, toolbarpara.bin (layout 4, three pages), lastset.bin
(1 Mbit/s, enters the system at start) and the devsim scenario layout4.scn: modules confirm a parameter
send after 2 s except 0x81 (never) and 0x82 (all but one parameter); balancing commands show in the
modules' states.

    samples/layout4/make-sample.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import balancefiles  # noqa: E402
import samplefiles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REQUESTS = ["M2S_Sys_Sch_Req", "M2S_Sys_Temp_Req", "M2S_Sys_Detail_Req", "M2S_Sys_AlarmFault_Req",
            "M2S_Sys_Alarm1_Req", "M2S_Sys_Alarm2_Req"]


def status_signals(m):
    p = "M%X" % m
    s = [(p + "_CellHigh", "UINT16"), (p + "_CellHighNum", "UINT8"), (p + "_CellLow", "UINT16"),
         (p + "_CellLowNum", "UINT8"), (p + "_CellArg", "UINT16"), (p + "_Temp1", "UINT8", "1", "-40"),
         (p + "_Temp2", "UINT8", "1", "-40"), (p + "_PackBal", "UINT8"), (p + "_CellBal1", "UINT8"),
         (p + "_CellBal2", "UINT8"), (p + "_Fault", "UINT8"), (p + "_Alarm2", "UINT8"), (p + "_Alarm1", "UINT8")]
    s += [("%s_Cell%d" % (p, k), "UINT16") for k in range(1, 9)]
    for kind in ("Fault", "AlarmI", "AlarmII"):
        s += [("%s_Cell%d_%s" % (p, k, kind), "UINT8") for k in range(1, 9)]
    s += [(p + "_S_HardVer", "UINT16"), (p + "_S_DevID", "UINT32"), (p + "_S_DevType", "UINT8"),
          (p + "_S_vendor", "STR", "1", "0", "DEC", 32), (p + "_S_SoftVer", "UINT16"), (p + "_S_BootVer", "UINT8"),
          (p + "_BalanceHighLimit", "UINT16"), (p + "_BalanceLowLimit", "UINT16")]
    return s


def main():
    config = balancefiles.Config("大型储能系统(layout 4)主配置文件：96个模组(80H-DFH)，每个模组8串单体")
    for r in REQUESTS:
        config.channel(r, [(r + "_Cmd", "UINT8")], direction="SEND", enable=False)
    for g in range(3):
        config.channel("M2S_Sys_PackCtrl%d" % (g + 1),
                       [("Pack_Bal_Ctrl_%X" % (0x80 + 32 * g + i), "UINT8") for i in range(32)],
                       direction="SEND", enable=False)
    for i in range(96):
        m = 0x80 + i
        config.channel("M%X状态" % m, status_signals(m), enable=False)
        balancefiles.epara_channels(config, "M%X" % m, m)

    scn = ["# devsim scenario of the layout-4 sample: 96 modules whose status flows only while the master's",
           "# request channel of their group is written (16 modules per request channel), cells around 3.3 V,",
           "# temperatures, extremes and a few faults; parameters that modules confirm 2 s after a write while the",
           "# command is 0x38 (0x81 never, 0x82 all but one); balancing commands that show as the states.",
           "config Systems/Layout4/MainConfig.txt", "address 1", "bus CAN1", "seed 4", "",
           "M*_Cell* = sine 3300 25 120s each 0.05 noise 2", "M*_Cell*_Fault = 0", "M*_Cell*_AlarmI = 0",
           "M*_Cell*_AlarmII = 0", "M*_CellBal* = 0", "M*_CellArg = sine 3300 5 120s each 0.4",
           "M*_CellHigh = sine 3340 10 60s each 0.4", "M*_CellHighNum = 3", "M*_CellLow = sine 3260 10 60s each 0.4",
           "M*_CellLowNum = 6", "M*_Temp1 = sine 30 8 240s each 0.15 noise 1", "M*_Temp2 = sine 27 6 240s each 0.15",
           "M*_S_HardVer = 0x0201 raw", "M*_S_SoftVer = 0x0410 raw", "M*_S_BootVer = 0x11 raw",
           "M*_S_DevType = 4", "M*_S_vendor = text \"PLRN\"", "M*_S_DevID = 0x40000000 raw each 1",
           "M*_BalanceHighLimit = 3600", "M*_BalanceLowLimit = 3000", "M*_S_Mode = 1",
           "M93_Fault = bits 0 1 every 10s", "M93_Cell2_Fault = bits 0 4 every 10s", "MA5_Alarm1 = 1",
           "MA5_Cell7_AlarmI = 2", "MC0_Alarm2 = 1", "MC0_Cell1_AlarmII = 3", "MB1_Cell4 = sine 3520 15 60s",
           "MD3_Cell5 = sine 3080 15 60s"]
    scn += ["M*_S_%s = %d" % (p, 200 + 10 * i) for i, p in enumerate(balancefiles.PARAMETERS)]
    scn.append("")
    for i in range(96):
        m = 0x80 + i
        scn.append("channel M%X状态 periodic 1s while %s" % (m, REQUESTS[i // 16]))
    for i in range(96):
        m = 0x80 + i
        behaviour = "never" if m == 0x81 else "partial" if m == 0x82 else "confirm"
        scn += balancefiles.epara_echoes("M%X" % m, behaviour)
        scn += balancefiles.balance_echoes("M%X" % m, m)
    samplefiles.write_sample(HERE, "Layout4", "大型储能系统(96模组)", config, 4, ["系统总览", "PACK状态", "模组详情"],
                             1000, "\n".join(scn) + "\n")


if __name__ == "__main__":
    main()
