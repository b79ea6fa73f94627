#!/usr/bin/env bash
# Runs a Windows test program of the serial source under Wine with two COM ports joined back to back:
#   run_serial_test.sh WINE-RUN PROGRAM [ARGS...]
# socat makes a pseudo-terminal pair; the prefix maps COM9 to one end and COM12 to the other; the program
# gets SERIAL_TEST_PORTS="COM9 COM12". The mapping needs a wineserver restart, so this test runs alone
# (RUN_SERIAL) and leaves a persistent wineserver with Wine's services warmed, as scripts/test does.
set -u
winerun=$1 program=$2
shift 2
source "$(dirname "$0")/../../scripts/env.sh"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
work=$(mktemp -d /tmp/serialtest.XXXXXX)
socat_pid=

restart_wine() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

cleanup() {
  wine reg delete 'HKLM\Software\Wine\Ports' /v COM9 /f </dev/null >/dev/null 2>&1
  wine reg delete 'HKLM\Software\Wine\Ports' /v COM12 /f </dev/null >/dev/null 2>&1
  restart_wine
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null && wait "$socat_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The wineserver goes first, so that no Wine process holds the old ports while socat starts.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
socat pty,raw,echo=0,link="$work/A" pty,raw,echo=0,link="$work/B" </dev/null >/dev/null 2>&1 &
socat_pid=$!
for _ in $(seq 1 200); do
  [ -e "$work/A" ] && [ -e "$work/B" ] && break
  sleep 0.01
done
[ -e "$work/A" ] || { echo "socat did not make the pseudo-terminals"; exit 1; }
wine reg add 'HKLM\Software\Wine\Ports' /v COM9 /d "$work/A" /f </dev/null >/dev/null 2>&1
wine reg add 'HKLM\Software\Wine\Ports' /v COM12 /d "$work/B" /f </dev/null >/dev/null 2>&1
restart_wine

SERIAL_TEST_PORTS="COM9 COM12" "$winerun" "$program" "$@"
