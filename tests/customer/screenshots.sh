#!/usr/bin/env bash
# Screenshots of the customer pages of layouts 1, 3, 5 and 6, each in a real device window fed by devsim
# with its sample's scenario, saved to <checkout>-build/screenshots/customer/ (layout 6 also in English).
# Run after scripts/test has built both builds:
#   tests/customer/screenshots.sh [layout1 layout3 ...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
win="$PELLORAN_BUILD/win"
devsim="$PELLORAN_BUILD/native/tools/devsim/devsim"
shots="$win/tests/customer/customer_shots.exe"
[ -x "$devsim" ] && [ -f "$shots" ] || die "build first (scripts/test, or ninja -C $win customer_shots)"
out="$PELLORAN_BUILD/screenshots/customer"
mkdir -p "$out"
trap stop_all EXIT
start_xvfb
start_wine
work=$(mktemp -d "${TMPDIR:-/tmp}/customershots.XXXXXX")
devsim_pid=
cleanup() { [ -n "$devsim_pid" ] && kill -TERM "$devsim_pid" 2>/dev/null; rm -rf "$work"; stop_all; }
trap cleanup EXIT
run_sample() {  # SAMPLE PREFIX LANG
  local sample=$1 prefix=$2 lang=$3 dir="$work/$2"
  cp -r "$PROJECT_ROOT/samples/$sample" "$dir"
  cp -r "$PROJECT_ROOT/res" "$dir/res"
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
[ ${#samples[@]} = 0 ] && samples=(layout1 layout3 layout5 layout6)
for sample in "${samples[@]}"; do
  run_sample "$sample" "$sample" zh
  [ "$sample" = layout6 ] && run_sample "$sample" "$sample-en" en
done
echo "screenshots in $out"
