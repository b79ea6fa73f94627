#!/usr/bin/env bash
# Runs a Windows test program of the serial source under Wine with two COM ports joined back to back:
#   run_serial_test.sh WINE-RUN PROGRAM [ARGS...]
# socat makes a pseudo-terminal pair; the prefix's device links COM9 and COM12 point at its ends and the
# registry's serial port list names them (what Wine's mount manager makes from HKLM\Software\Wine\Ports when
# its wineserver starts), so no wineserver restart is needed: other programs of the prefix run on. The
# program gets SERIAL_TEST_PORTS="COM9 COM12". It runs alone (RUN_SERIAL): the ports are the prefix's.
set -u
winerun=$1 program=$2
shift 2
source "$(dirname "$0")/../../scripts/env.sh"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
work=$(mktemp -d /tmp/serialtest.XXXXXX)
socat_pid=
map='HKLM\Hardware\DeviceMap\SerialComm'

cleanup() {
  rm -f "$WINEPREFIX/dosdevices/com9" "$WINEPREFIX/dosdevices/com12"
  wine reg delete "$map" /v PelloranTest9 /f </dev/null >/dev/null 2>&1
  wine reg delete "$map" /v PelloranTest12 /f </dev/null >/dev/null 2>&1
  [ -n "$socat_pid" ] && kill "$socat_pid" 2>/dev/null && wait "$socat_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

socat pty,raw,echo=0,link="$work/A" pty,raw,echo=0,link="$work/B" </dev/null >/dev/null 2>&1 &
socat_pid=$!
for _ in $(seq 1 200); do
  [ -e "$work/A" ] && [ -e "$work/B" ] && break
  sleep 0.01
done
[ -e "$work/A" ] || { echo "socat did not make the pseudo-terminals"; exit 1; }
ln -sfn "$(readlink -f "$work/A")" "$WINEPREFIX/dosdevices/com9"
ln -sfn "$(readlink -f "$work/B")" "$WINEPREFIX/dosdevices/com12"
wine reg add "$map" /v PelloranTest9 /d COM9 /f </dev/null >/dev/null 2>&1
wine reg add "$map" /v PelloranTest12 /d COM12 /f </dev/null >/dev/null 2>&1

SERIAL_TEST_PORTS="COM9 COM12" "$winerun" "$program" "$@"
