#!/usr/bin/env python3
"""SarnTest.exe under Wine as a station sees it, with the station's table held by stationtable.exe (its
fixture played without a bus):

- in a pseudo-terminal the banner, the prompts and the red and green lines read as Chinese characters (the
  terminal's text is compared, colours included); redirected to a file the output is the GBK bytes;
- without Pelloran's table, or with one too small for the configuration: one red line naming the table, and
  the program halts (stays, prints nothing more);
- a power relay whose read-back never comes: the message and the halt after 5 s;
- killed while a board runs: every report line written so far is in the report file.

station_console_test.py WINE_RUN SARNTEST_EXE STATIONTABLE_EXE STATION_SAMPLE WORK_FOLDER
"""
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import termios
import time
import unittest

WINE_RUN, SARNTEST, STATIONTABLE, SAMPLE, WORK = sys.argv[1:6]
del sys.argv[1:6]
CONFIG = "Systems\\Station\\MainConfig.txt"
ESCAPES = re.compile(r"\x1b\[\?25[lh]|\x1b\[K|\x1b\[\d*C")

# A plan that tests a board without touching it: no items but the device information header; the
# fixture's read-backs come from stationtable's echo.
PLAN = ("[测试开关]\r\n测试报告上传测试=DISABLE\r\n设备信息测试=ENABLE\r\n{extra_switch}"
        "[测试顺序]\r\n设备信息测试=1\r\nRTC测试=2\r\n"
        "[通道信息]\r\nDEBUG调试命令通道=调试命令\r\n设备信息状态通道=设备信息\r\nRTC状态通道=RTC状态\r\n"
        "[RTC测试项目]\r\nRTC自检结果信号=S_RTC自检\r\n"
        "[设备信息]\r\n设备ID控制项=产品ID\r\n设备型号=SARN-BMS8\r\n"
        "[唤醒测试项目开关]\r\n默认唤醒源=SarnC_ON\r\n")


def gbk(text):
    return text.encode("gbk")


class Station(unittest.TestCase):
    table_counter = 0

    def setUp(self):
        Station.table_counter += 1
        self.table_name = str(880000000 + os.getpid() % 100000 * 100 + Station.table_counter)
        self.folder = os.path.join(WORK, self._testMethodName)
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "SarntestIni"))
        shutil.copytree(os.path.join(SAMPLE, "Systems"), os.path.join(self.folder, "Systems"))
        for program in (SARNTEST, STATIONTABLE):
            shutil.copy(program, self.folder)
        self.write_plan("")
        self.processes = []

    def tearDown(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
                p.wait()
            for stream in (p.stdin, p.stdout):
                if stream:
                    stream.close()

    def write_plan(self, extra_switch):
        with open(os.path.join(self.folder, "SarntestIni", "Sarntest.ini"), "wb") as f:
            f.write(gbk(PLAN.format(extra_switch=extra_switch)))

    def hold_table(self, fixture, config=CONFIG):
        """stationtable holding the named table; returns once it is ready."""
        p = subprocess.Popen([WINE_RUN, "stationtable.exe", "--fixture", fixture, config, self.table_name],
                             cwd=self.folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        self.processes.append(p)
        line = p.stdout.readline()
        self.assertEqual(b"ready", line.strip(), line)

    def start_in_terminal(self, mode="0", table=None):
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.folder)
            os.execv(WINE_RUN, [WINE_RUN, "SarnTest.exe", CONFIG, table or self.table_name, mode])
        self.pid, self.fd = pid, fd
        self.started = time.monotonic()
        self.raw = b""
        self.addCleanup(self.end_terminal)

    def end_terminal(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)

    def text(self):
        return ESCAPES.sub("", self.raw.decode("utf-8", "replace")).replace("\r", "")

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([self.fd], [], [], 0.05)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                self.raw += chunk

    def wait_for(self, text, seconds=30):
        """Reads the terminal until `text` shows (seconds since the program started when it did)."""
        end = time.monotonic() + seconds
        while text not in self.text():
            self.assertLess(time.monotonic(), end, "no %r in:\n%s" % (text, self.text()))
            self.pump(0.05)
        return time.monotonic() - self.started

    def type(self, line):
        # Wine's console takes the terminal's input raw once it has set itself up; typed before that, the line
        # discipline would turn the Enter into a line feed, which the console keeps as a character (^J).
        end = time.monotonic() + 30
        while termios.tcgetattr(self.fd)[3] & termios.ICANON:
            self.assertLess(time.monotonic(), end, "the console never took the terminal's input raw")
            self.pump(0.05)
        os.write(self.fd, line.encode("utf-8") + b"\r")

    def start_board(self):
        """Machine and worker number, then Enter: the board starts."""
        self.wait_for("请输入机号:")
        self.type("M1")
        self.wait_for("请输入工号:")
        self.type("W1")
        self.wait_for("请按Enter键开始测试:")
        self.type("")

    def test_the_terminal_shows_chinese_and_colours(self):
        self.hold_table("echo")
        self.start_in_terminal()
        self.wait_for("请输入机号:")
        self.type("")
        self.wait_for("输入机号不能为空")
        self.type("M1")
        self.wait_for("请输入工号:")
        self.type("W1")
        self.wait_for("请按Enter键开始测试:")
        self.type("")
        self.wait_for("本次已测试数量:1")
        text = self.text()
        self.assertIn("*********************** 生产模式 ***********************\n", text)
        self.assertIn("\x1b[31m输入机号不能为空\n\x1b[m", text)
        self.assertIn(">>>设备信息校对测试...\n", text)
        self.assertIn("\x1b[32m-------------------------------------------------------\n-", text)
        self.assertIn("----------------- 测    试    通    过 ----------------\n", text)
        self.assertIn("本次已测试数量:1，其中合格品数量:1，不合格品数量0", text)
        self.assertNotIn("Î", text, "no GBK bytes read as Latin-1")

    def test_redirected_output_stays_gbk(self):
        self.hold_table("echo")
        with open(os.path.join(self.folder, "in.txt"), "wb") as f:
            f.write(b"\r\nM1\r\nW1\r\n\r\n")
        with open(os.path.join(self.folder, "in.txt"), "rb") as stdin, \
                open(os.path.join(self.folder, "out.txt"), "wb") as stdout:
            p = subprocess.Popen([WINE_RUN, "SarnTest.exe", CONFIG, self.table_name, "0"], cwd=self.folder,
                                 stdin=stdin, stdout=stdout, stderr=subprocess.STDOUT)
            self.processes.append(p)
            p.wait(timeout=120)
        with open(os.path.join(self.folder, "out.txt"), "rb") as f:
            out = f.read()
        for line in ["*********************** 生产模式 ***********************\r\n", "请输入机号:",
                     "输入机号不能为空\r\n", "----------------- 测    试    通    过 ----------------\r\n"]:
            self.assertIn(gbk(line), out)
        self.assertNotIn("生产模式".encode("utf-8"), out)
        self.assertNotIn(b"\x1b[", out, "no terminal colours in a file")

    def test_without_the_table_one_red_line_and_the_halt(self):
        self.start_in_terminal(table="999999001")
        took = self.wait_for("Pelloran必须运行并打开其设备窗口")
        self.pump(2)
        text = self.text()
        self.assertIn("\x1b[31m共享通道表“999999001”不存在或小于通道配置所需：Pelloran必须运行并打开其设备窗口\n",
                      text)
        self.assertTrue(text.rstrip("\n").endswith("打开其设备窗口") or text.endswith("\x1b[m"), text)
        self.assertNotIn("生产模式", text, "nothing after the halt")
        self.assertEqual((0, 0), os.waitpid(self.pid, os.WNOHANG), "the program stays")
        print("no table: the red line %.2f s after the start of SarnTest.exe under Wine" % took)

    def test_a_table_too_small_for_the_configuration_is_refused_the_same_way(self):
        with open(os.path.join(SAMPLE, "Systems", "Station", "MainConfig.txt"), "rb") as f:
            lines = f.read().split(b"\r\n")
        first_end = lines.index(b"@end")
        with open(os.path.join(self.folder, "Small.txt"), "wb") as f:
            f.write(b"\r\n".join(lines[:first_end + 1]) + b"\r\n")
        self.hold_table("none", config="Small.txt")
        self.start_in_terminal()
        took = self.wait_for("Pelloran必须运行并打开其设备窗口")
        self.pump(2)
        self.assertIn("共享通道表“%s”不存在或小于通道配置所需" % self.table_name, self.text())
        self.assertNotIn("生产模式", self.text())
        self.assertEqual((0, 0), os.waitpid(self.pid, os.WNOHANG), "the program stays")
        print("too small: the red line %.2f s after the start" % took)

    def test_a_relay_that_never_answers_halts_after_five_seconds(self):
        self.hold_table("none")
        self.start_in_terminal()
        self.start_board()
        pressed = time.monotonic()
        self.wait_for("SarnC_HRLY1设置0失败")
        waited = time.monotonic() - pressed
        self.assertGreaterEqual(waited, 5.0)
        self.assertLess(waited, 8.0)
        self.pump(2)
        self.assertIn("\x1b[31m         SarnC_HRLY1设置0失败\n", self.text())
        self.assertTrue(self.text().endswith("失败\n"), "nothing after the halt: %r" % self.text()[-80:])
        self.assertEqual((0, 0), os.waitpid(self.pid, os.WNOHANG), "the program stays")
        print("relay: halted %.2f s after the board was started" % waited)

    def test_killed_during_a_board_the_report_keeps_every_line_written(self):
        self.write_plan("RTC测试=ENABLE\r\n")  # RTC waits 11 s for a status nobody sends
        self.hold_table("echo")
        self.start_in_terminal()
        self.start_board()
        self.wait_for(">>>RTC检测开始...")
        self.pump(1)
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        day_folders = os.listdir(os.path.join(self.folder, "生产检测报告"))
        self.assertEqual(1, len(day_folders))
        folder = os.path.join(self.folder, "生产检测报告", day_folders[0])
        reports = os.listdir(folder)
        self.assertEqual(1, len(reports))
        self.assertTrue(reports[0].endswith("-01.txt"), reports)  # still the provisional name
        with open(os.path.join(folder, reports[0]), "rb") as f:
            report = f.read().decode("gbk")
        expected = ["系统时间是", "\r\n\r\n>>>设备信息校对测试:\r\n",
                    "        测试依据： 被测板的设备信息应与该批次设备信息完全一致。\r\n", "本项测试耗时为",
                    "\r\n\r\n>>>RTC检测:\r\n", "        测试依据： 被测板RTC时钟正常，自检成功\r\n"]
        at = 0
        for piece in expected:
            found = report.find(piece, at)
            self.assertGreaterEqual(found, 0, "%r after %d in:\n%s" % (piece, at, report))
            at = found + len(piece)
        self.assertTrue(report.endswith("自检成功\r\n"), "nothing lost and nothing more: %r" % report[-60:])


if __name__ == "__main__":
    os.environ["LANG"] = os.environ["LC_ALL"] = "zh_CN.UTF-8"
    os.makedirs(WORK, exist_ok=True)
    unittest.main(verbosity=2)
