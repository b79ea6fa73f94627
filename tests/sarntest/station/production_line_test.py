#!/usr/bin/env python3
"""The production line end to end, the way a factory runs it: the station of samples/station with every
item enabled, devsim playing the fixture and the board on the stand-in adapter, the station's shared table
under Wine, SarnTest.exe attached to it, and a real FTP server on the loopback network. The dynamic
temperature calibration runs first (mode 2); then production mode tests three boards in a row, two good
and one that fails the CAN item, each a new board in the fixture with its own scanned ID. SarnTest's console
output is kept in WORK/production_line_console.txt.

The table is held either by Pelloran's device window, as at a station (at the station's real pace, about
twelve minutes), or by stationtable, the channel engine alone, with the whole station running SCALE times as
fast as its times say (SarnTest's fast-clock build, the table's engine and devsim's board at one pace).

production_line_test.py WINE_RUN SARNTEST_EXE CONTROLCAN_DLL DEVSIM SAMPLE FTPSERVER WORK pelloran PELLORAN_EXE PWHASH_EXE RES
production_line_test.py WINE_RUN SARNTEST_EXE CONTROLCAN_DLL DEVSIM SAMPLE FTPSERVER WORK table STATIONTABLE_EXE SCALE
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stationrun import Station  # noqa: E402

WINE_RUN, SARNTEST, CONTROLCAN, DEVSIM, SAMPLE, FTPSERVER, WORK, HOLDER = sys.argv[1:9]
if HOLDER == "pelloran":
    PELLORAN = tuple(sys.argv[9:12])
    PROGRAMS, SCALE = [SARNTEST, CONTROLCAN], 1
else:
    PELLORAN = None
    PROGRAMS, SCALE = [SARNTEST, CONTROLCAN, sys.argv[9]], int(sys.argv[10])
BOARDS = [("SN00A1B1", "none"), ("SN00A1B2", "none"), ("SN00A1B3", "can")]
del sys.argv[1:]

GOOD = [scan for scan, fault in BOARDS if fault == "none"]
PASS, FAIL = "-合格.txt", "-异常.txt"


def Read(path):
    with open(path, "rb") as f:
        return f.read()


class ProductionLine(unittest.TestCase):
    def test_good_boards_and_one_failing_the_can_item(self):
        station = Station(os.path.join(WORK, "line"), WINE_RUN, DEVSIM, SAMPLE, FTPSERVER, PROGRAMS,
                          clock_scale=SCALE, pelloran=PELLORAN)
        program = os.path.basename(SARNTEST)
        try:
            station.start()
            self.assertEqual(0, station.run_calibration(program), station.output.decode("gbk", "replace"))
            station.start_sarntest(program, "0")
            station.wait_for("请输入机号:")
            station.type("M1")
            station.wait_for("请输入工号:")
            station.type("W1")
            for n, (scan, fault) in enumerate(BOARDS, 1):
                station.wait_for("请扫码输入ID号(十六进制):", n)
                station.devsim("station board")  # the operator puts the next board into the fixture
                station.devsim("station fail " + fault)
                station.type(scan)
                station.wait_for("本次已测试数量:%d" % n)
            station.wait_for("请扫码输入ID号(十六进制):", len(BOARDS) + 1)
            self.assertEqual(0, station.end_input(), "the input ends the program")
        finally:
            station.stop()
            with open(os.path.join(WORK, "production_line_console.txt"), "w", encoding="utf-8") as f:
                f.write(station.output.decode("gbk", "replace").replace("\r\n", "\n"))

        out = station.text()
        self.assertIn("完成动态校准", out)
        self.assertIn("本次已测试数量:%d，其中合格品数量:%d，不合格品数量1" % (len(BOARDS), len(GOOD)), out)
        self.assertIn("CAN1测试失败", out)
        self.assertEqual(len(GOOD), out.count("测试报告上传成功"), "the failing board never reaches the upload")

        reports = station.reports()
        self.assertEqual(1, len(reports), reports)
        day, names = next(iter(reports.items()))
        by_id = {scan: [n for n in names if "-%x-" % int(scan[2:], 16) in n] for scan, _ in BOARDS}
        for scan, fault in BOARDS:
            self.assertEqual(1, len(by_id[scan]), names)
            self.assertTrue(by_id[scan][0].endswith(FAIL if fault != "none" else PASS), by_id[scan])
            self.assertTrue(by_id[scan][0].startswith("SARN-BMS8-"), by_id[scan])
        folder = os.path.join(station.folder, "生产检测报告", day)
        good = Read(os.path.join(folder, by_id["SN00A1B1"][0])).decode("gbk")
        for line in ["        测试结果： 设备信息下发成功\r\n", "        测试结果:5480校准通过\r\n",
                     "         采样比对通过!\r\n", "        测试结果： 清除完成\r\n", "      AFE休眠电流检测通过\r\n",
                     "已刷入设备ID为:A1B1", "测试设备硬件版本：0x0102", "测试设备软件版本：0x0203"]:
            self.assertIn(line, good)
        bad = Read(os.path.join(folder, by_id["SN00A1B3"][0])).decode("gbk")
        self.assertIn("        测试结果： CAN1测试失败\r\n", bad)
        self.assertNotIn("外部通讯测试", bad, "no item after the failed one")

        server_day = os.path.join(station.ftp_root, "SARN", "BMS8", "生产检测报告", day)
        uploaded = sorted(os.listdir(server_day))
        self.assertEqual(sorted(sum((by_id[scan] for scan in GOOD), [])), uploaded)
        self.assertEqual(Read(os.path.join(folder, by_id["SN00A1B1"][0])),
                         Read(os.path.join(server_day, by_id["SN00A1B1"][0])))


if __name__ == "__main__":
    os.environ["LANG"] = os.environ["LC_ALL"] = "zh_CN.UTF-8"
    os.makedirs(WORK, exist_ok=True)
    unittest.main(verbosity=2)
