"""A loopback FTP server for the report-upload tests (pyftpdlib).

ftpserver.py ROOT PORT_FILE USER PASSWORD READER READER_PASSWORD READER_ROOT

Listens on 127.0.0.1 on a free port, which it writes to PORT_FILE once it accepts connections. USER may
do everything in ROOT; READER may only list and read READER_ROOT (no folders, no files). Names on the wire
are GBK, as the stations send them; on disk they are the file system's (UTF-8). Ends on SIGTERM.
"""
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class GbkFS(AbstractedFS):
    """Listings in GBK: pyftpdlib writes them in UTF-8."""

    def format_list(self, *args, **kwargs):
        for line in super().format_list(*args, **kwargs):
            yield line.decode("utf8", "replace").encode("gbk", "replace")

    def format_mlsx(self, *args, **kwargs):
        for line in super().format_mlsx(*args, **kwargs):
            yield line.decode("utf8", "replace").encode("gbk", "replace")


class GbkHandler(FTPHandler):
    """Commands and answers in GBK: pyftpdlib reads and writes them in UTF-8."""

    abstracted_fs = GbkFS

    def decode(self, data):
        return data.decode("gbk", self.unicode_errors)

    def push(self, s):
        super(FTPHandler, self).push(s.encode("gbk", "replace"))  # the channel below FTPHandler


def stop(*_):
    raise KeyboardInterrupt


def main():
    root, port_file, user, password, reader, reader_password, reader_root = sys.argv[1:8]
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    authorizer.add_user(reader, reader_password, reader_root, perm="elr")

    class Handler(GbkHandler):
        pass

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    Handler.banner = "loopback FTP server for tests"

    server = FTPServer(("127.0.0.1", 0), Handler)
    signal.signal(signal.SIGTERM, stop)
    port = server.socket.getsockname()[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".tmp", port_file)  # the launcher never reads a half-written port
    server.serve_forever()  # ends (closing every connection) on KeyboardInterrupt, which SIGTERM raises


if __name__ == "__main__":
    main()
