#!/usr/bin/env python3
"""Makes the layout-5 sample (8 groups of 7 BMUs: BMU 1 with 24 cells and 12 temperature points, BMUs 2 to 7
with 32 and 16) beside this script: its main channel configuration with every name the layout-5 page reads
(one channel per group), ServerConfig.txt, toolbarpara.bin (layout 5, its one page), lastset.bin (500
kbit/s, enters the system at start) and the devsim scenario layout5.scn.

    samples/layout5/make-sample.py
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
         ("组%d总电压", "UINT16", "0.1"), ("组%d总电流", "INT16", "0.01"), ("组%dSOC", "UINT16", "0.1"),
         ("组%d地址", "UINT8"), ("绝缘%d正电压", "UINT16", "0.1"), ("绝缘%d负电压", "UINT16", "0.1"),
         ("绝缘%d正电阻", "UINT16"), ("绝缘%d负电阻", "UINT16"), ("组%d采集总压", "UINT16", "0.1"),
         ("组%d一级报警", "UINT16"), ("组%d二级报警", "UINT16"), ("组%d三级报警", "UINT32")]


def main():
    config = samplefiles.Config("储能电池组(layout 5)主配置文件：8组，每组7个BMU（BMU1 24串12温，其余32串16温）")
    for g in range(1, 9):
        signals = []
        for b in range(1, 8):
            signals += [("G%d-%d单体电压%d" % (g, b, c), "UINT16") for c in range(1, (25 if b == 1 else 33))]
        for b in range(1, 8):
            signals += [("G%d-%d温度点%d" % (g, b, t), "INT8") for t in range(1, (13 if b == 1 else 17))]
        signals += [(f[0] % g,) + f[1:] for f in GROUP]
        config.channel("电池组%d" % g, signals)
    scn = ["# devsim scenario of the layout-5 sample: 8 groups whose cells breathe with noise, temperatures down",
           "# to -40 in group 3, currents that charge and discharge, alarm words that switch.",
           "config Systems/Layout5/MainConfig.txt", "address 1", "bus CAN1", "seed 5", ""]
    for g in range(1, 9):
        scn += ["G%d-*单体电压* = sine %d 10 120s %d each 0.02 noise 2" % (g, 3295 + g, g * 40),
                "G%d-*温度点* = sine %d 8 300s %d each 0.05 noise 1" % (g, 6 + g, g * 30),
                "组%d总电压 = sine %.1f 5 120s" % (g, 730 + g),
                "组%d总电流 = sine 0 %d 80s %d" % (g, 60 + g * 5, g * 45),
                "组%dSOC = triangle %d %d 600s" % (g, 30 + g * 5, 50 + g * 5), "组%d地址 = %d" % (g, g),
                "绝缘%d正电压 = sine 365 2 60s" % g, "绝缘%d负电压 = sine 366 2 60s" % g,
                "绝缘%d正电阻 = sine 4000 50 60s noise 5" % g, "绝缘%d负电阻 = sine 4100 50 60s noise 5" % g,
                "组%d采集总压 = sine %.1f 5 120s" % (g, 731 + g)]
    scn += ["G3-*温度点* = sine -25 14 200s each 0.05 noise 1", "组3最低温单体 = sine -36 4 200s",
            "组*最高压单体编号 = ramp 1 32 32s", "组*最高压BMU编号 = ramp 1 7 14s", "组*最高压单体 = sine 3312 6 120s",
            "组*最低压单体编号 = ramp 32 1 32s", "组*最低压BMU编号 = ramp 7 1 14s", "组*最低压单体 = sine 3285 6 120s",
            "组*最高温单体编号 = ramp 1 16 16s", "组*最高温BMU编号 = ramp 1 7 21s", "组*最高温单体 = sine 16 4 300s",
            "组*最低温单体编号 = ramp 16 1 16s", "组*最低温BMU编号 = ramp 7 1 21s", "组1最低温单体 = sine -2 4 300s",
            "组*一级报警 = bits 0x0000 0x0002 0x0000 0x0020 every 12s",
            "组*二级报警 = bits 0x0000 0x0000 0x0400 every 18s",
            "组*三级报警 = bits 0x00000000 0x00012345 every 24s"]
    samplefiles.write_sample(HERE, "Layout5", "储能电池组(8组)", config, 5, ["组统计信息"], 500, "\n".join(scn) + "\n")


if __name__ == "__main__":
    main()
