#!/usr/bin/python3
"""A workbook save that cannot reach the disk must say so, never crash and never report success.

usage: check_write_failures.py --writer PROGRAM [--emulator RUNNER]
The writer saves a workbook of some MB, first without a limit (it must be saved and readable by
python3-xlrd), then with the file size limited (RLIMIT_FSIZE, SIGXFSZ ignored, so that a write past the
limit fails as on a full disk) at points in the header, the middle and the last sectors: each must end
with "refused" and exit code 4."""
import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile

import xlrd

ROWS = 12000


def run(cmd, folder, limit):
    """(exit code, output, errors) of the writer run in folder under the limit. Its output goes through
    files, not pipes: a Wine helper it starts may hold them open long after it ended."""
    def restrict():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(cmd, cwd=folder, preexec_fn=restrict, stdout=out, stderr=err,
                              timeout=300).returncode
        out.seek(0)
        err.seek(0)
        return code, out.read().decode(errors="replace").strip(), err.read().decode(errors="replace")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--writer", required=True)
    ap.add_argument("--emulator")
    args = ap.parse_args()
    failures = []
    keeper = None
    if args.emulator:
        # The limit must reach the program only: a Wine server started by a limited program would inherit
        # it (and die writing its registry), so one runs for the whole check, kept by an idle console.
        keeper = subprocess.Popen([args.emulator, "cmd", "/q", "/k"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return check(args, failures)
    finally:
        if keeper:
            keeper.stdin.close()
            try:
                keeper.wait(timeout=20)
            except subprocess.TimeoutExpired:
                keeper.kill()


def check(args, failures):
    with tempfile.TemporaryDirectory() as folder:
        prefix = [args.emulator] if args.emulator else []
        cmd = prefix + [args.writer, "book.xls", str(ROWS)]
        code, said, errors = run(cmd, folder, None)
        path = os.path.join(folder, "book.xls")
        if code != 0 or said != "saved":
            print("the unlimited save failed: exit %d, %r, %s" % (code, said, errors[-2000:]))
            return 1
        size = os.path.getsize(path)
        sheet = xlrd.open_workbook(path).sheet_by_index(0)
        if (sheet.nrows, sheet.ncols) != (ROWS, 20) or sheet.cell_value(ROWS - 1, 19) != ROWS * 20 - 0.5:
            failures.append("the unlimited workbook reads back wrong")
        print("unlimited: %d bytes" % size)
        for limit in (4096, size // 2, size - 512, size - 1):
            if os.path.exists(path):
                os.remove(path)
            code, said, errors = run(cmd, folder, limit)
            print("limit %d: exit %d, %r" % (limit, code, said))
            if code != 4 or said != "refused":
                failures.append("limit %d: exit %d, %r, %s" % (limit, code, said, errors[-1500:]))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
