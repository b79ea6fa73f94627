#!/usr/bin/env python3
"""The station benchmark (bench/station/run starts it): good boards through every item of samples/station at
real pace, with SarnTest's wait log. For each board: its test time (board start to end), the sum of the waits
its items executed, and the rest, the tool's own work, as a share of the board's time (target: under 5 %).

station_bench.py WINE_RUN SARNTEST CONTROLCAN DEVSIM SAMPLE FTPSERVER WORK BOARDS PELLORAN PWHASH RES"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "sarntest",
                                "station"))
from stationrun import Station  # noqa: E402

WINE_RUN, SARNTEST, CONTROLCAN, DEVSIM, SAMPLE, FTPSERVER, WORK, BOARDS, PELLORAN, PWHASH, RES = sys.argv[1:12]


def boards_from_log(path):
    """[(board ms, waited ms, waits)] from the wait log."""
    boards, start, waited, count = [], None, 0, 0
    with open(path) as log:
        for line in log:
            parts = line.split()
            if len(parts) >= 2 and parts[1] == "board-start":
                start, waited, count = int(parts[0]), 0, 0
            elif len(parts) >= 3 and parts[1] == "wait" and start is not None:
                waited += int(parts[2])
                count += 1
            elif len(parts) >= 2 and parts[1] == "board-end" and start is not None:
                boards.append((int(parts[0]) - start, waited, count))
                start = None
    return boards


def main():
    os.makedirs(WORK, exist_ok=True)
    log = os.path.join(WORK, "waits.log")
    if os.path.exists(log):
        os.remove(log)
    station = Station(os.path.join(WORK, "station"), WINE_RUN, DEVSIM, SAMPLE, FTPSERVER,
                      [SARNTEST, CONTROLCAN], pelloran=(PELLORAN, PWHASH, RES))
    program = os.path.basename(SARNTEST)
    try:
        station.start()
        if station.run_calibration(program) != 0:
            raise RuntimeError("the dynamic temperature calibration failed")
        station.start_sarntest(program, "0", env={"SARNTEST_WAIT_LOG": "Z:" + log.replace("/", "\\")})
        station.wait_for("请输入机号:")
        station.type("M1")
        station.wait_for("请输入工号:")
        station.type("W1")
        for n in range(1, int(BOARDS) + 1):
            station.wait_for("请扫码输入ID号(十六进制):", n)
            station.devsim("station board")
            station.type("SN00B%03d" % n)
            station.wait_for("本次已测试数量:%d" % n, timeout=1800)
            print("board %d: %s" % (n, "passed" if station.text().count("测    试    通    过") == n else "FAILED"))
        station.wait_for("请扫码输入ID号(十六进制):", int(BOARDS) + 1)
        station.end_input()
    finally:
        station.stop()
        with open(os.path.join(WORK, "console.txt"), "w", encoding="utf-8") as f:
            f.write(station.output.decode("gbk", "replace").replace("\r\n", "\n"))
    worst = 0.0
    for n, (board, waited, count) in enumerate(boards_from_log(log), 1):
        own = board - waited
        share = 100.0 * own / board if board else 0.0
        worst = max(worst, share)
        print("board %d: %.1f s in all, %.1f s in %d waits, the tool's own work %.2f s = %.2f %%" %
              (n, board / 1000.0, waited / 1000.0, count, own / 1000.0, share))
    print("the tool's own work: at most %.2f %% of a board's time (target under 5 %%)" % worst)
    print("console output: %s" % os.path.join(WORK, "console.txt"))
    return 0 if worst < 5.0 else 1


if __name__ == "__main__":
    os.environ["LANG"] = os.environ["LC_ALL"] = "zh_CN.UTF-8"
    sys.exit(main())
