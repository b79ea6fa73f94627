#!/usr/bin/env bash
# Runs a Windows test program under Wine against a loopback FTP server of its own:
#   run_ftp_test.sh WINE-RUN PROGRAM [ARGS...]
# The server (pyftpdlib, Debian's /usr/bin/python3) listens on a free port with a fresh root and a user
# with a fresh password; the program gets SARN_FTP_PORT, SARN_FTP_USER, SARN_FTP_PASSWORD and SARN_FTP_ROOT
# (the server's root, which it can read through Wine's Z: drive), and a list-only user SARN_FTP_READER,
# SARN_FTP_READER_PASSWORD. The server is stopped afterwards. Fails when the program fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
winerun=$1 program=$2
shift 2
work=$(mktemp -d /tmp/ftptest.XXXXXX)
mkdir -p "$work/root" "$work/reader"
password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
reader_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
/usr/bin/python3 "$here/ftpserver.py" "$work/root" "$work/port" station "$password" \
  reader "$reader_password" "$work/reader" >"$work/server.log" 2>&1 &
pid=$!
trap 'kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 1000); do
  [ -s "$work/port" ] && break
  kill -0 $pid 2>/dev/null || { echo "the FTP server did not start:"; cat "$work/server.log"; exit 1; }
  sleep 0.01
done
[ -s "$work/port" ] || { echo "the FTP server did not report its port"; cat "$work/server.log"; exit 1; }

SARN_FTP_PORT=$(cat "$work/port") SARN_FTP_USER=station SARN_FTP_PASSWORD="$password" \
  SARN_FTP_ROOT="$work/root" SARN_FTP_READER=reader SARN_FTP_READER_PASSWORD="$reader_password" \
  "$winerun" "$program" "$@"
status=$?

kill -TERM $pid
wait $pid
server_status=$?
if [ $server_status != 0 ]; then
  echo "the FTP server ended with status $server_status"
  status=1
fi
if [ $status != 0 ]; then
  echo "--- FTP server log"
  tail -n 30 "$work/server.log"
fi
exit $status
