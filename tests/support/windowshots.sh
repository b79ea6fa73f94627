# Shared by the screenshot scripts that show one window of a test program at a time
# (tests/devicewindow/screenshots.sh, tests/shelldialogs/screenshots.sh): sourced after scripts/env.sh,
# not run.

# Starts PROGRAM (a Windows program, with its arguments) in FOLDER, takes the screenshot of its window
# titled TITLE (waited for up to 30 s) into PNG and ends the program. Only this program ends: other runs of
# the checkout may use the prefix meanwhile.
shoot_window() {  # PNG TITLE FOLDER PROGRAM [ARGS...]
  local png=$1 title=$2 folder=$3
  shift 3
  (cd "$folder" && exec wine "$@" </dev/null >/dev/null 2>&1) &
  local pid=$!
  "$PROJECT_ROOT/scripts/screenshot" "$png" "$title" 30 >/dev/null || echo "no window '$title'" >&2
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
