# Shared by the screenshot scripts of the customer pages (tests/customer/screenshots.sh,
# tests/balancepages/screenshots.sh): sourced after scripts/env.sh, not run. Each sample is copied to a
# working folder of its own and its screenshot program run there under Wine, against devsim playing the
# sample's scenario on a free port.

# Checks the builds, makes the pictures' folder <build>/screenshots/NAME ($out), starts Xvfb and Wine and
# sets up the cleaning at the end. FOLDER is the program's folder below tests/.
sample_shots_begin() {  # FOLDER PROGRAM NAME
  local win="$PELLORAN_BUILD/win"
  devsim="$PELLORAN_BUILD/native/tools/devsim/devsim"
  shots="$win/tests/$1/$2.exe"
  [ -x "$devsim" ] && [ -f "$shots" ] || die "build first (scripts/test, or ninja -C $win $2)"
  out="$PELLORAN_BUILD/screenshots/$3"
  mkdir -p "$out"
  trap stop_all EXIT
  start_xvfb
  start_wine
  work=$(mktemp -d "${TMPDIR:-/tmp}/$3shots.XXXXXX")
  devsim_pid=
  trap sample_shots_cleanup EXIT
}

sample_shots_cleanup() {
  [ -n "$devsim_pid" ] && kill -TERM "$devsim_pid" 2>/dev/null
  rm -rf "$work"
  stop_all
}

# One run of the program on a copy of samples/SAMPLE (with the pictures), its files PREFIX-*.png. LANG en
# sets the English flag of the copy's "gobalpara"; each EMPTY file is made empty in the copy.
run_sample() {  # SAMPLE PREFIX LANG [EMPTY...]
  local sample=$1 prefix=$2 lang=$3 dir="$work/$2"
  shift 3
  cp -r "$PROJECT_ROOT/samples/$sample" "$dir"
  cp -r "$PROJECT_ROOT/res" "$dir/res"
  local empty
  for empty in "$@"; do : >"$dir/$empty"; done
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
