# Shared settings of the project's scripts: sourced, not run.
# WINEPREFIX, PELLORAN_BUILD and DISPLAY may be set by the caller to keep parallel runs apart.
PROJECT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# One prefix per checkout, so that two checkouts can run their Wine tests at the same time.
export WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/pelloran/wine32-$(basename "$PROJECT_ROOT")}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export PELLORAN_BUILD="${PELLORAN_BUILD:-$(dirname "$PROJECT_ROOT")/$(basename "$PROJECT_ROOT")-build}"
SETUP_STAMP="$WINEPREFIX/.pelloran-setup"

die() { echo "error: $*" >&2; exit 1; }

# Run setup only when this machine or prefix has not had it yet (or the script changed since).
ensure_setup() {
  local want; want=$(sha1sum "$PROJECT_ROOT/scripts/setup" | cut -c1-40)
  if [ "$(cat "$SETUP_STAMP" 2>/dev/null)" != "$want" ] || ! command -v wine >/dev/null 2>&1; then
    "$PROJECT_ROOT/scripts/setup" || die "setup failed"
  fi
}

# Start Xvfb on a free display unless DISPLAY already answers. Sets XVFB_PID when it started one.
XVFB_PID=
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n+1)); done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  die "Xvfb on $DISPLAY did not start"
}

# A persistent wineserver with Wine's services warmed, their output away from any pipe of ours.
start_wine() {
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  wineserver -p </dev/null >/dev/null 2>&1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

stop_all() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
