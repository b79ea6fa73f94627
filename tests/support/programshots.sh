# Shared by the scripts that take pictures of the real Pelloran.exe played by a driver program
# (tests/flashhistory/program_screenshots.sh, tests/upgrade/program_screenshots.sh): sourced after
# scripts/env.sh, not run. Per language, the script makes a working folder (program_folder, then its own
# fixtures), starts devsim and Pelloran there (program_start), lets its driver play the user
# (program_drive, with the script's on_stage taking the pictures) and stops both (program_stop).

# Builds devsim, Pelloran, its stand-in adapter, pwhash and the driver; makes OUT; starts Xvfb and Wine.
program_shots_begin() {  # OUT DRIVER-TARGET
  mkdir -p "$1"
  cmake --build "$PELLORAN_BUILD/native" -j "${PELLORAN_JOBS:-$(nproc)}" --target devsim >/dev/null
  cmake --build "$PELLORAN_BUILD/win" -j "${PELLORAN_JOBS:-$(nproc)}" --target Pelloran pwhash ControlCAN "$2" >/dev/null
  devsim= pelloran=
  trap 'kill $devsim 2>/dev/null || true; kill $pelloran 2>/dev/null || true; stop_all' EXIT
  start_xvfb
  start_wine
}

# A fresh working folder RUN holding the demo system.
program_folder() {  # RUN
  rm -rf "$1"; mkdir -p "$1"
  cp -r "$PROJECT_ROOT/samples/demo/." "$1/"
}

# The pictures, the program and its stand-in adapter into RUN; devsim playing SCENARIO on a free port, the
# adapter pointed at it; the administrator's password "pelloran", the login skipped, no users; the English
# flag when LANG is en; then Pelloran started in RUN. Sets $devsim and $pelloran (their process ids).
program_start() {  # RUN SCENARIO LANG
  local run=$1 win="$PELLORAN_BUILD/win"
  cp -r "$PROJECT_ROOT/res" "$run/res"
  cp "$win/pelloran/Pelloran.exe" "$win/tools/controlcan/ControlCAN.dll" "$run/"
  "$PELLORAN_BUILD/native/tools/devsim/devsim" --port 0 --port-file "$run/port" --no-stdin --quiet \
    "$2" >"$run/devsim.log" 2>&1 &
  devsim=$!
  for _ in $(seq 1 500); do [ -s "$run/port" ] && break; sleep 0.01; done
  printf '[VirtualBus]\r\nPort=%s\r\nHost=127.0.0.1\r\nOpenTimeoutMs=1000\r\n' "$(cat "$run/port")" >"$run/ControlCAN.ini"
  { wine "$win/tools/pwhash/pwhash.exe" admin pelloran </dev/null 2>/dev/null | tr -d '\r'
    wine "$win/tools/pwhash/pwhash.exe" skip PLRNSKIP </dev/null 2>/dev/null | tr -d '\r'; } >"$run/Pelloran.ini"
  printf 'PLRNSKIP' >"$run/Login.bin"
  : >"$run/userrecord.bin"
  [ "$3" = en ] && printf '\001\000\000\000\000\000\000\000\000\000\000\000' >"$run/gobalpara"
  (cd "$run" && exec wine ./Pelloran.exe </dev/null >"$run/pelloran.log" 2>&1) &
  pelloran=$!
}

# Runs the driver (a Windows program of the build, with its arguments): at each line "stage NAME" it prints,
# the script's `on_stage NAME` takes the picture and the driver is let go on; other lines are shown.
program_drive() {  # DRIVER.exe [ARGS...]
  coproc DRIVER { wine "$@" 2>&1; }
  local line
  while read -r line <&"${DRIVER[0]}"; do
    line=${line%$'\r'}
    case "$line" in
      stage\ *) on_stage "${line#stage }"; echo >&"${DRIVER[1]}" ;;
      *) echo "$line" ;;
    esac
  done
}

# Ends Pelloran and devsim, and the prefix's wineserver with whatever they left, for the next language.
program_stop() {
  kill $pelloran 2>/dev/null; wait $pelloran 2>/dev/null || true
  kill $devsim 2>/dev/null; wait $devsim 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  start_wine
}
