#!/usr/bin/env bash
# Screenshots of the customer pages of layouts 2 and 4, each in a real device window fed by devsim
# with its sample's scenario, saved to <checkout>-build/screenshots/balance/.
# Run after scripts/test has built both builds:
#   tests/balancepages/screenshots.sh [layout2 layout4]
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
win="$PELLORAN_BUILD/win"
devsim="$PELLORAN_BUILD/native/tools/devsim/devsim"
shots="$win/tests/balancepages/balance_shots.exe"
[ -x "$devsim" ] && [ -f "$shots" ] || die "build first (scripts/test, or ninja -C $win balance_shots)"
out="$PELLORAN_BUILD/screenshots/balance"
mkdir -p "$out"
trap stop_all EXIT
start_xvfb
start_wine
work=$(mktemp -d "${TMPDIR:-/tmp}/balanceshots.XXXXXX")
devsim_pid=
cleanup() { [ -n "$devsim_pid" ] && kill -TERM "$devsim_pid" 2>/dev/null; rm -rf "$work"; stop_all; }
trap cleanup EXIT
run_sample() {  # SAMPLE PREFIX LANG
  local sample=$1 prefix=$2 lang=$3 dir="$work/$2"
  cp -r "$PROJECT_ROOT/samples/$sample" "$dir"
  cp -r "$PROJECT_ROOT/res" "$dir/res"
  : >"$dir/password.bin"
  if [ "$lang" = en ]; then printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$dir/gobalpara"; fi
  "$devsim" --port 0 --port-file "$dir/devsim.port" --no-stdin --quiet "$PROJECT_ROOT/samples/$sample/$sample.scn" \
    >"$dir/devsim.log" 2>&1 &
  devsim_pid=$!
  for _ in $(seq 1 500); do [ -s "$dir/devsim.port" ] && break; sleep 0.01; done
  VBUS_PORT=$(cat "$dir/devsim.port") "$PROJECT_ROOT/scripts/wine-run" "$shots" "$(winepath -w "$dir")" \
    "$(winepath -w "$out")" "$prefix" | tr -d '\r'
  kill -TERM "$devsim_pid" 2>/dev/null || true
  wait "$devsim_pid" 2>/dev/null || true
  devsim_pid=
}
samples=("$@")
[ ${#samples[@]} = 0 ] && samples=(layout2 layout4)
for sample in "${samples[@]}"; do
  run_sample "$sample" "$sample" zh
done
echo "screenshots in $out"
