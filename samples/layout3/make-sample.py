#!/usr/bin/env python3
"""Makes the layout-3 sample (an energy-storage system of 24 high-voltage boxes, 42 CMUs of 8 cells and 2
temperature points each) beside this script: its main channel configuration with every name the layout-3
pages read (one channel per box, one for the insulation values all boxes share), ServerConfig.txt,
toolbarpara.bin (layout 3, two pages), lastset.bin (1000 kbit/s, enters the system at start) and the devsim
scenario layout3.scn.

    samples/layout3/make-sample.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import samplefiles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
GROUP = [("组%d最高压单体编号", "UINT8"), ("组%d最高压BMU编号", "UINT8"), ("组%d最高压单体", "UINT16"),
         ("组%d最低压单体编号", "UINT8"), ("组%d最低压BMU编号", "UINT8"), ("组%d最低压单体", "UINT16"),
         ("组%d最高温单体编号", "UINT8"), ("组%d最高温BMU编号", "UINT8"), ("组%d最高温单体", "INT8"),
         ("组%d最低温单体编号", "UINT8"), ("组%d最低温BMU编号", "UINT8"), ("组%d最低温单体", "INT8"),
         ("组%d总电压", "UINT16", "0.1"), ("组%d总电流", "INT16", "0.1"), ("组%dSOC", "UINT16", "0.1"),
         ("组%d地址", "UINT8"), ("组%d一级报警", "UINT16"), ("组%d二级报警", "UINT16"), ("组%d三级报警", "UINT32")]
SHARED = ["绝缘1正电压", "绝缘1负电压", "绝缘1正电阻", "绝缘1负电阻", "组1采集总压"]


def main():
    config = samplefiles.Config("高压储能系统(layout 3)主配置文件：24个高压盒，每盒42个CMU，每个CMU 8串单体、2个温度点")
    for g in range(1, 25):
        signals = []
        for m in range(1, 43):
            signals += [("G%d-M%d单体电压%d" % (g, m, c), "UINT16") for c in range(1, 9)]
            signals += [("G%d-M%d温度点%d" % (g, m, t), "INT8") for t in range(1, 3)]
        signals += [(f[0] % g,) + f[1:] for f in GROUP]
        config.channel("高压盒%d" % g, signals)
    config.channel("绝缘检测", [(name, "UINT16") for name in SHARED])

    scn = ["# devsim scenario of the layout-3 sample: 24 boxes whose cells breathe slowly with a few millivolts",
           "# of noise (so the lowest and highest cells and CMU sums move between CMUs and often tie), temperatures",
           "# around zero, a current that charges and discharges, and alarm words that switch.",
           "config Systems/Layout3/MainConfig.txt", "address 1", "bus CAN1", "seed 3", ""]
    for g in range(1, 25):
        scn.append("G%d-M*单体电压* = sine %d 12 120s %d each 0.01 noise 2" % (g, 3290 + g % 5, g * 15))
        scn.append("G%d-M*温度点* = sine %d 12 300s %d each 0.1 noise 1" % (g, 2 + g % 4, g * 20))
        scn.append("组%d总电压 = sine %.1f 4 120s %d" % (g, 1109 + g % 5 * 1.7, g * 15))
        scn.append("组%d总电流 = sine 0 120 90s %d" % (g, g * 10))
        scn.append("组%dSOC = triangle %d %d 600s" % (g, 40 + g, 60 + g))
        scn.append("组%d地址 = %d" % (g, g))
    scn += ["组*最高压单体编号 = ramp 1 8 8s", "组*最高压BMU编号 = ramp 1 42 42s", "组*最高压单体 = sine 3320 10 120s",
            "组*最低压单体编号 = ramp 8 1 8s", "组*最低压BMU编号 = ramp 42 1 42s", "组*最低压单体 = sine 3275 10 120s",
            "组*最高温单体编号 = ramp 1 2 4s", "组*最高温BMU编号 = ramp 1 42 30s", "组*最高温单体 = sine 18 3 300s",
            "组*最低温单体编号 = ramp 2 1 4s", "组*最低温BMU编号 = ramp 42 1 30s", "组*最低温单体 = sine -6 3 300s",
            "组*一级报警 = bits 0x0000 0x0001 0x0010 every 15s",
            "组*二级报警 = bits 0x0000 0x0000 0x0100 every 20s",
            "组*三级报警 = bits 0x00000000 0x00001200 0x00012345 every 25s",
            "绝缘1正电压 = sine 554 3 60s", "绝缘1负电压 = sine 556 3 60s",
            "绝缘1正电阻 = sine 5000 40 60s noise 5", "绝缘1负电阻 = sine 4800 40 60s noise 5",
            "组1采集总压 = sine 1110 4 120s"]
    samplefiles.write_sample(HERE, "Layout3", "高压储能系统(24盒)", config, 3, ["高压盒统计", "CMU 22-42"], 1000,
                             "\n".join(scn) + "\n")


if __name__ == "__main__":
    main()
