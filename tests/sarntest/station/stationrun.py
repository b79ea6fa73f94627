"""A production station of samples/station on this machine, for the line test and the benchmark: devsim
playing the fixture and the board on the virtual bus, a loopback FTP server for the reports, the station's
shared table (stationtable.exe under Wine, until Pelloran's device window holds it) and SarnTest, whose
console the caller drives through pipes (its output is GBK, as a station's log file would be).

Every part can run N times as fast as the station's times say (clock_scale): SarnTest (its fast-clock
build), the table's engine and devsim's board then keep one pace, so a line test takes 1/N of a station's
time."""
import os
import shutil
import signal
import subprocess
import threading
import time

CONFIG = "Systems\\Station\\MainConfig.txt"
TABLE = "0"


class Station:
    def __init__(self, folder, wine_run, devsim, sample, ftpserver, programs, clock_scale=1):
        """`programs`: the Windows files to copy beside the plan (SarnTest and stationtable, ControlCAN.dll)."""
        self.folder = folder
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
        p = subprocess.Popen(args + [CONFIG, TABLE], cwd=self.folder, stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=self.env())
        self.processes.append(p)
        line = p.stdout.readline()
        if line.strip() != b"ready":
            raise RuntimeError("the station table did not start: %r" % line)
        self.table = p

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
        return args + [CONFIG, TABLE, mode]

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
