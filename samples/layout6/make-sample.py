#!/usr/bin/env python3
"""Makes the layout-6 sample (an all-in-one battery unit of 48 cells and 24 temperature points) beside this
script: its main channel configuration with every name the layout-6 overview and its tab pages read,
ServerConfig.txt, toolbarpara.bin (layout 6, its one page), lastset.bin (500 kbit/s, enters the system at
start) and the devsim scenario layout6.scn, whose clock runs and whose alarm words switch on and off.

    samples/layout6/make-sample.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import samplefiles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CLOCK = 1767225600  # 2026-01-01 00:00:00 UTC


def main():
    config = samplefiles.Config("一体化电池(layout 6)主配置文件：48串单体、24个温度点")
    config.channel("电池组信息", [
        ("总压", "UINT32"), ("电流值", "INT32"), ("电池组SOX", "UINT16"), ("AbsoluteTime", "UINT32"),
        ("电池报警1", "UINT32"), ("电池报警2", "UINT32"), ("电池报警3", "UINT32"),
        ("最高电压单体", "UINT8"), ("最高单体值", "UINT16"), ("最低电压单体", "UINT8"), ("最低单体值", "UINT16"),
        ("最高温度点", "UINT8"), ("最高温度", "INT8"), ("最低温度点", "UINT8"), ("最低温度", "INT8"),
        ("S_继电器1", "UINT8"), ("S_继电器2", "UINT8")])
    config.channel("单体电压", [("上报电压%d" % k, "UINT16") for k in range(48)])
    config.channel("温度", [("上报温度%d" % k, "INT8") for k in range(24)])
    scn = ["# devsim scenario of the layout-6 sample: the pack swings through its voltage and current range (the",
           "# dial pointers follow), the SOC falls and rises, the unit's clock runs, alarm words come and go.",
           "config Systems/Layout6/MainConfig.txt", "address 1", "bus CAN1", "seed 6", "",
           "总压 = sine 560000 180000 120s", "电流值 = sine 0 220000 90s", "电池组SOX = triangle 80 980 240s",
           "AbsoluteTime = ramp %d %d 86400s" % (CLOCK, CLOCK + 86400),
           "电池报警1 = bits 0x00000000 0x0000001F 0x00000000 0x00000000 every 10s",
           "电池报警2 = bits 0x00000000 0x00000000 0x00000004 0x00000000 every 10s",
           "电池报警3 = bits 0x00000000 0x00000000 0x00000000 0x80000000 every 10s",
           "最高电压单体 = ramp 1 48 48s", "最高单体值 = sine 3340 15 90s noise 1",
           "最低电压单体 = ramp 48 1 48s", "最低单体值 = sine 3290 15 90s noise 1",
           "最高温度点 = ramp 1 24 24s", "最高温度 = sine 24 6 300s", "最低温度点 = ramp 24 1 24s",
           "最低温度 = sine -8 6 300s", "S_继电器1 = bits 1 1 0 every 20s", "S_继电器2 = bits 0 2 every 30s",
           "上报电压* = sine 3310 25 90s each 0.6 noise 2", "上报温度* = sine 6 14 300s each 0.4 noise 1"]
    samplefiles.write_sample(HERE, "Layout6", "一体化电池(48串24温)", config, 6, ["电池总览"], 500,
                             "\n".join(scn) + "\n")


if __name__ == "__main__":
    main()
