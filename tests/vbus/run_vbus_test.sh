#!/usr/bin/env bash
# Runs a Windows program of the virtual bus under Wine against a devsim of its own:
#   run_vbus_test.sh DEVSIM WINE-RUN PROGRAM SCENARIO [ARGS...]
# devsim listens on a free port (tests run in parallel); the program gets VBUS_PORT and VBUS_LOG (the
# frame log; VBUS_NO_LOG=1 leaves it out, as a benchmark does); devsim is stopped afterwards and must end
# cleanly. Fails when either fails.
set -u
devsim=$1 winerun=$2 program=$3 scenario=$4
shift 4
[ -x "$devsim" ] || { echo "devsim is not built: $devsim (the native build comes first)"; exit 1; }
work=$(mktemp -d /tmp/vbustest.XXXXXX)
log=(--log "$work/frames.log")
[ "${VBUS_NO_LOG:-0}" = 1 ] && log=()
"$devsim" --port 0 --port-file "$work/port" "${log[@]}" --no-stdin --quiet "$scenario" &
pid=$!
trap 'kill -KILL $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 1000); do
  [ -s "$work/port" ] && break
  kill -0 $pid 2>/dev/null || { echo "devsim did not start"; exit 1; }
  sleep 0.01
done
[ -s "$work/port" ] || { echo "devsim did not report its port"; exit 1; }

VBUS_PORT=$(cat "$work/port") VBUS_LOG="$work/frames.log" "$winerun" "$program" "$@"
status=$?

kill -TERM $pid
wait $pid
devsim_status=$?
trap 'rm -rf "$work"' EXIT
if [ $devsim_status != 0 ]; then
  echo "devsim ended with status $devsim_status"
  status=1
fi
if [ $status != 0 ] && [ -f "$work/frames.log" ]; then
  echo "--- end of devsim's frame log"
  tail -n 30 "$work/frames.log"
fi
exit $status
