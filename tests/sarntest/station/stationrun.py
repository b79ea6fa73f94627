"""A production station of samples/station on this machine, for the line tests, scripts/station and the
benchmark: devsim playing the fixture and the board on the virtual bus, a loopback FTP server for the
reports, the station's shared table and SarnTest, whose console the caller drives through pipes (its output
is GBK, as a station's log file would be) or leaves to the terminal.

The table is held by Pelloran's device window, as at a station (`pelloran`: Pelloran.exe, pwhash.exe and the
res folder; the sample's launcher settings enter the system at start; needs a display), or by
stationtable.exe, the channel engine alone. Only the latter can run N times as fast as the station's times
say (clock_scale): SarnTest (its fast-clock build), the table's engine and devsim's board then keep one pace,
so a line test takes 1/N of a station's time."""
import os
import re
import shutil
import signal
import subprocess
import threading
import time

CONFIG = "Systems\\Station\\MainConfig.txt"
SKIP_TEXT = "PLRNSKIP"   # the text of "Login.bin" whose hash skips Pelloran's login


class Station:
    table_counter = 0

    def __init__(self, folder, wine_run, devsim, sample, ftpserver, programs, clock_scale=1, pelloran=None):
        """`programs`: the Windows files to copy beside the plan (SarnTest, stationtable.exe unless `pelloran`
        holds the table, ControlCAN.dll). `pelloran`: (Pelloran.exe, pwhash.exe, res folder)."""
        assert not (pelloran and clock_scale > 1), "Pelloran keeps the station's own pace"
        self.folder = folder
        self.pelloran = pelloran
        # stationtable's table: a name of its own (tests run side by side in one Wine prefix); Pelloran's
        # window names its table with the program's instance number.
        Station.table_counter += 1
        self.table_name = "Station%d-%d" % (os.getpid(), Station.table_counter)
        self.wine_run = wine_run
        self.devsim_exe = devsim
        self.sample = sample
        self.ftpserver = ftpserver
        self.programs = programs
        self.scale = clock_scale
        self.processes = []
        self.output = b""
        self.sarntest = None

    # ---- setting up ------------------------------------------------------------------------------------
    def start(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "SarntestIni"))
        os.makedirs(os.path.join(self.folder, "ftp"))
        shutil.copytree(os.path.join(self.sample, "Systems"), os.path.join(self.folder, "Systems"))
        for program in self.programs:
            shutil.copy(program, self.folder)
        self.start_devsim()
        self.start_ftp()
        self.write_plan()
        if self.pelloran:
            self.start_pelloran()
        else:
            self.start_table()

    def wait_file(self, path, what, process):
        for _ in range(2000):
            if os.path.exists(path) and os.path.getsize(path) > 0:
                with open(path) as f:
                    return f.read().strip()
            if process.poll() is not None:
                break
            time.sleep(0.01)
        raise RuntimeError("%s did not start" % what)

    def start_devsim(self):
        port_file = os.path.join(self.folder, "devsim.port")
        p = subprocess.Popen([self.devsim_exe, "--port", "0", "--port-file", port_file, "--no-stdin", "--quiet",
                              "--log", os.path.join(self.folder, "devsim.log"),
                              os.path.join(self.sample, "station.scn")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        self.processes.append(p)
        self.devsim_port = self.wait_file(port_file, "devsim", p)
        with open(os.path.join(self.folder, "ControlCAN.ini"), "w") as f:
            f.write("[VirtualBus]\r\nPort=%s\r\nHost=127.0.0.1\r\n" % self.devsim_port)
        if self.scale > 1:
            self.devsim("station scale %d" % self.scale)

    def devsim(self, command):
        reply = subprocess.run([self.devsim_exe, "--port", self.devsim_port, "--command", command],
                               capture_output=True, text=True, timeout=30)
        if not reply.stdout.startswith("ok"):
            raise RuntimeError("devsim %r: %s %s" % (command, reply.stdout, reply.stderr))

    def start_ftp(self):
        self.ftp_root = os.path.join(self.folder, "ftp")
        port_file = os.path.join(self.folder, "ftp.port")
        with open(os.path.join(self.folder, "ftp.log"), "w") as log:
            p = subprocess.Popen(["/usr/bin/python3", self.ftpserver, self.ftp_root, port_file, "station", "station",
                                  "reader", "reader", self.ftp_root], stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(p)
        self.ftp_port = self.wait_file(port_file, "the FTP server", p)

    def write_plan(self):
        with open(os.path.join(self.sample, "SarntestIni", "Sarntest.ini"), "rb") as f:
            plan = f.read().decode("gbk")
        lines = [("FTP服务器地址=127.0.0.1:%s" % self.ftp_port) if l.startswith("FTP服务器地址=") else l
                 for l in plan.split("\r\n")]
        with open(os.path.join(self.folder, "SarntestIni", "Sarntest.ini"), "wb") as f:
            f.write("\r\n".join(lines).encode("gbk"))

    def start_table(self):
        args = [self.wine_run, "stationtable.exe"]
        if self.scale > 1:
            args += ["--clock-scale", str(self.scale)]
        p = subprocess.Popen(args + [CONFIG, self.table_name], cwd=self.folder, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=self.env())
        self.processes.append(p)
        line = p.stdout.readline()
        if line.strip() != b"ready":
            raise RuntimeError("the station table did not start: %r" % line)
        self.table = p

    def start_pelloran(self, timeout=120):
        """Pelloran in the folder with the sample's launcher and tool settings: it starts the CAN source,
        enters the station's system and opens its device window ("Server_<address>_<instance>", hexadecimal),
        whose engine holds the shared table named by the instance number in decimal."""
        exe, pwhash, res = self.pelloran
        shutil.copy(exe, self.folder)
        shutil.copytree(res, os.path.join(self.folder, "res"))
        for name in ("ServerConfig.txt", "lastset.bin", "toolbarpara.bin", "password.bin"):
            shutil.copy(os.path.join(self.sample, name), self.folder)
        settings = ["; Pelloran's installation settings of the station: administrator password \"pelloran\""]
        for args in (["admin", "pelloran"], ["skip", SKIP_TEXT]):
            out = subprocess.run([self.wine_run, pwhash] + args, capture_output=True, env=self.env(),
                                 stdin=subprocess.DEVNULL, timeout=120)
            settings += [l for l in out.stdout.decode("ascii", "replace").replace("\r", "").split("\n") if "=" in l]
        if len(settings) < 3:
            raise RuntimeError("pwhash gave no settings")
        with open(os.path.join(self.folder, "Pelloran.ini"), "w", newline="\r\n") as f:
            f.write("\n".join(settings) + "\n")
        with open(os.path.join(self.folder, "Login.bin"), "w") as f:
            f.write(SKIP_TEXT)
        open(os.path.join(self.folder, "userrecord.bin"), "w").close()
        log = open(os.path.join(self.folder, "pelloran.log"), "wb")
        p = subprocess.Popen([self.wine_run, "Pelloran.exe"], cwd=self.folder, stdin=subprocess.DEVNULL,
                             stdout=log, stderr=subprocess.STDOUT, env=self.env(), start_new_session=True)
        log.close()
        self.processes.append(p)
        self.pelloran_process = p
        end = time.monotonic() + timeout
        while True:
            # `wine` becomes the program's process: the window's process id is the one started here.
            windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid), "--name",
                                      "^Server_"], capture_output=True, text=True).stdout.split()
            for window in windows:
                name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                      text=True).stdout.strip()
                m = re.match(r"^Server_[0-9A-F]+_([0-9A-F]+)$", name)
                if m:
                    self.table_name = str(int(m.group(1), 16))
                    return
            if p.poll() is not None or time.monotonic() > end:
                raise RuntimeError("Pelloran showed no device window (see %s)" %
                                   os.path.join(self.folder, "pelloran.log"))
            time.sleep(0.2)

    def env(self):
        env = dict(os.environ)
        env["VBUS_PORT"] = self.devsim_port
        env["LANG"] = env["LC_ALL"] = "zh_CN.UTF-8"
        return env

    # ---- SarnTest -------------------------------------------------------------------------------------
    def sarntest_args(self, program, mode):
        args = [self.wine_run, program]
        if self.scale > 1:
            args += ["--clock-scale", str(self.scale)]
        return args + [CONFIG, self.table_name, mode]

    def run_calibration(self, program):
        """Mode 2 once (the press-any-key prompt answered); the exit code."""
        p = subprocess.run(self.sarntest_args(program, "2"), cwd=self.folder, input=b"\r\n", capture_output=True,
                           env=self.env(), timeout=600)
        self.output += p.stdout
        return p.returncode

    def start_sarntest(self, program, mode="0", env=None):
        e = self.env()
        e.update(env or {})
        self.sarntest = subprocess.Popen(self.sarntest_args(program, mode), cwd=self.folder, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=e)
        self.processes.append(self.sarntest)
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read_output, daemon=True)
        self.reader.start()

    def read_output(self):
        while True:
            chunk = self.sarntest.stdout.read1(65536)
            if not chunk:
                return
            with self.lock:
                self.output += chunk

    def text(self):
        with self.lock:
            return self.output.decode("gbk", "replace").replace("\r\n", "\n")

    def wait_for(self, text, count=1, timeout=600):
        """Until `text` has shown `count` times in SarnTest's output."""
        end = time.monotonic() + timeout
        while self.text().count(text) < count:
            if time.monotonic() > end or self.sarntest.poll() is not None:
                raise AssertionError("no %r (%d) in SarnTest's output:\n%s" % (text, count, self.text()[-3000:]))
            time.sleep(0.05)

    def type(self, line):
        self.sarntest.stdin.write(line.encode("gbk") + b"\r\n")
        self.sarntest.stdin.flush()

    def end_input(self, timeout=60):
        self.sarntest.stdin.close()
        code = self.sarntest.wait(timeout=timeout)
        self.reader.join(timeout=10)
        return code

    # ---- results --------------------------------------------------------------------------------------
    def reports(self, root="生产检测报告"):
        """{day folder: sorted file names} of the local reports."""
        base = os.path.join(self.folder, root)
        if not os.path.isdir(base):
            return {}
        return {day: sorted(os.listdir(os.path.join(base, day))) for day in os.listdir(base)}

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                if p is getattr(self, "table", None):
                    try:
                        p.stdin.close()
                        p.wait(timeout=5)
                        continue
                    except Exception:
                        pass
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        for p in self.processes:
            for stream in (p.stdin, p.stdout):
                if stream and not stream.closed:
                    try:
                        stream.close()
                    except OSError:
                        pass


def main(argv):
    """scripts/station: the station with Pelloran holding the table, SarnTest in this terminal.
    stationrun.py WINE_RUN DEVSIM SAMPLE FTPSERVER FOLDER SARNTEST CONTROLCAN PELLORAN PWHASH RES MODE"""
    wine_run, devsim, sample, ftpserver, folder, sarntest, controlcan, pelloran, pwhash, res, mode = argv
    station = Station(folder, wine_run, devsim, sample, ftpserver, [sarntest, controlcan],
                      pelloran=(pelloran, pwhash, res))
    program = os.path.basename(sarntest)
    try:
        print("== Pelloran: the station's system entered, its device window holds the table", flush=True)
        station.start()
        print("   table %s; devsim on port %s, reports to the FTP server on port %s (its tree: %s)" %
              (station.table_name, station.devsim_port, station.ftp_port, station.ftp_root), flush=True)
        print("   between boards, from another terminal:\n"
              "     %s --port %s --command \"station board\"       (a new board)\n"
              "     %s --port %s --command \"station fail can\"    (the next board fails the CAN item)" %
              (devsim, station.devsim_port, devsim, station.devsim_port), flush=True)
        if mode[:1] != "2":
            print("== dynamic temperature calibration first (mode 2)", flush=True)
            code = subprocess.run(station.sarntest_args(program, "2"), cwd=folder, input=b"\r\n",
                                  env=station.env()).returncode
            if code != 0:
                print("the calibration failed (exit code %d)" % code)
                return 1
        print("== SarnTest, mode %s (Ctrl-C ends the station)" % mode, flush=True)
        return subprocess.run(station.sarntest_args(program, mode), cwd=folder, env=station.env()).returncode
    except KeyboardInterrupt:
        return 130
    finally:
        station.stop()


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
