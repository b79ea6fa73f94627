#!/usr/bin/env python3
"""Makes the layout-1 sample (a battery of 26 modules of 8 cells) beside this script: its main channel
configuration with the 14 names per module the layout-1 module page reads (one channel per module; module
3's first cell is a 32-bit signal whose values pass 65535), ServerConfig.txt, toolbarpara.bin (layout 1,
two pages), lastset.bin (500 kbit/s, enters the system at start) and the devsim scenario layout1.scn.

    samples/layout1/make-sample.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import samplefiles  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    config = samplefiles.Config("模组电池系统(layout 1)主配置文件：26个模组，每个模组8串单体")
    for m in range(1, 27):
        cells = [("电池%d %d#" % (k, m), "UINT32" if (k, m) == (1, 3) else "UINT16") for k in range(1, 9)]
        config.channel("模组%d" % m, cells + [
            ("模组电压 %d#" % m, "UINT16"), ("温度1 %d#" % m, "INT8"), ("均衡状态1 %d#" % m, "UINT8"),
            ("均衡状态2 %d#" % m, "UINT8"), ("均衡状态3 %d#" % m, "UINT8"), ("平均电压 %d#" % m, "UINT16")])
    scn = ["# devsim scenario of the layout-1 sample: raw values (the page shows them without factor), cells",
           "# breathing around 3.3 V, temperatures below and above zero, balancing states that switch; module 3's",
           "# first cell is a 32-bit signal that climbs past 65535 (the page shows its low 16 bits).",
           "config Systems/Layout1/MainConfig.txt", "address 1", "bus CAN1", "seed 1", "",
           "电池* = sine 3300 15 90s each 0.4 noise 2", "\"电池1 3#\" = ramp 65000 70000 50s",
           "模组电压* = sine 26400 80 90s each 3", "平均电压* = sine 3300 10 90s each 0.4",
           "温度1* = sine 4 14 240s each 0.3 noise 1",
           "均衡状态1* = bits 0 1 0 0 every 6s", "均衡状态2* = bits 0 0 1 0 every 6s", "均衡状态3* = bits 1 0 0 2 every 9s",
           "\"均衡状态1 5#\" = bits 1 0 every 4s"]
    samplefiles.write_sample(HERE, "Layout1", "模组电池系统(26模组)", config, 1, ["模组信息", "状态总览"], 500,
                             "\n".join(scn) + "\n")


if __name__ == "__main__":
    main()
