# Shared settings of the project's scripts: sourced, not run.
# WINEPREFIX, PELLORAN_BUILD and DISPLAY may be set by the caller to keep parallel runs apart.
PROJECT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# One prefix per checkout, named after its whole path (two checkouts called "p" in different folders must
# not share one), so that two checkouts can run their Wine programs at the same time.
export WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/pelloran/wine32-$(basename "$PROJECT_ROOT")-$(printf '%s' "$PROJECT_ROOT" | sha1sum | cut -c1-8)}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export PELLORAN_BUILD="${PELLORAN_BUILD:-$(dirname "$PROJECT_ROOT")/$(basename "$PROJECT_ROOT")-build}"
SETUP_STAMP="$WINEPREFIX/.pelloran-setup"
# Held shared by every script that runs Wine programs in the prefix, exclusively by whoever (re)makes the
# prefix or ends its wineserver: the last script out ends the wineserver, no script ends another's programs.
PREFIX_LOCK="$WINEPREFIX.lock"

die() { echo "error: $*" >&2; exit 1; }

# What the machine needs installed (scripts/setup installs it, as root). Prints the missing ones.
missing_packages() {
  local p
  for p in $(sed -n '/^PACKAGES=(/,/^)/p' "$PROJECT_ROOT/scripts/setup" | sed '1d;$d'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || printf '%s\n' "$p"
  done
  locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$' || echo "locale zh_CN.UTF-8"
  dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386 || echo "architecture i386"
}

# The machine's packages (installing them needs root), then this user's Wine prefix (made by whoever runs
# the command), each only when missing or when scripts/setup changed since.
ensure_setup() {
  local missing
  missing=$(missing_packages | tr '\n' ' ')
  if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
      "$PROJECT_ROOT/scripts/setup" || die "setup failed"
      return
    fi
    die "missing on this machine: ${missing% }. Install them once with: sudo $PROJECT_ROOT/scripts/setup"
  fi
  local want; want=$(sha1sum "$PROJECT_ROOT/scripts/setup" | cut -c1-40)
  if [ "$(cat "$SETUP_STAMP" 2>/dev/null)" != "$want" ]; then
    "$PROJECT_ROOT/scripts/setup" --prefix || die "setting up the Wine prefix failed"
  fi
}

# Builds targets of a build folder with its output in DIR.log; shows the progress (the first build takes
# minutes): one updating line on a terminal, else a line at each tenth. The log's tail on failure.
build_targets() {  # build folder, what (for messages), targets...
  local dir=$1 what=$2; shift 2
  local log="$dir.build.log"
  [ -e "$dir/.ninja_log" ] || echo "building $what (the first build takes a few minutes) ..."
  local tty=0; [ -t 1 ] && tty=1
  local rc=0
  ( set -o pipefail
    cmake --build "$dir" -j "${PELLORAN_JOBS:-$(nproc)}" --target "$@" 2>&1 | tee "$log" \
      | awk -v tty=$tty -v what="$what" -F'[][/]' '
          /^\[[0-9]+\/[0-9]+\]/ { pct = int($2 * 100 / $3)
            if (tty) printf "\r%s: %d%%", what, pct
            else if (pct >= shown + 10) { shown = pct - pct % 10; printf "%s: %d%%\n", what, shown }
            fflush() }
          END { if (tty && NR) printf "\n" }' ) || rc=$?
  if [ $rc != 0 ]; then
    tail -n 30 "$log" >&2
    die "building $what failed (log: $log)"
  fi
}

# Holds the prefix's lock, shared ("-s") or exclusive ("-x"), for the life of the calling script: a small
# holder process keeps it (so that no program started here inherits it) and lets go when the script ends,
# however it ends. Waits, with a message, while another script holds it the other way.
PREFIX_HOLDER=
hold_prefix() {  # -s|-x [what the wait is for]
  [ -n "$PREFIX_HOLDER" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  local mark; mark=$(mktemp "${TMPDIR:-/tmp}/pelloran-lock.XXXXXX")
  flock "$1" -o "$PREFIX_LOCK" sh -c 'rm -f "$1"; exec tail --pid="$2" -f /dev/null' sh "$mark" $$ \
    </dev/null >/dev/null 2>&1 &
  PREFIX_HOLDER=$!
  local waited=0
  while [ -e "$mark" ]; do
    kill -0 "$PREFIX_HOLDER" 2>/dev/null || { rm -f "$mark"; die "could not lock $PREFIX_LOCK"; }
    waited=$((waited + 1))
    [ $waited = 100 ] && echo "waiting for ${2:-other runs of this checkout that use its Wine prefix} ..." >&2
    sleep 0.02
  done
}
release_prefix() {
  [ -n "$PREFIX_HOLDER" ] || return 0
  kill "$PREFIX_HOLDER" 2>/dev/null || true
  wait "$PREFIX_HOLDER" 2>/dev/null || true
  PREFIX_HOLDER=
}

# Start Xvfb on a free display unless DISPLAY already answers. Sets XVFB_PID when it started one. Xvfb
# picks the display number itself (-displayfd), so two scripts starting at once never share one. The screen
# is PELLORAN_SCREEN (default 1280x800).
XVFB_PID=
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local numfile; numfile=$(mktemp "${TMPDIR:-/tmp}/pelloran-xvfb.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${PELLORAN_SCREEN:-1280x800}x24" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$numfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  local n; n=$(tr -dc 0-9 <"$numfile"); rm -f "$numfile"
  [ -n "$n" ] || die "Xvfb did not start"
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  die "Xvfb on $DISPLAY did not answer"
}

# A persistent wineserver with Wine's services warmed, their output away from any pipe of ours. Another
# script of this checkout may have started it already: then it is simply used.
start_wine() {
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  hold_prefix -s "the Wine prefix $WINEPREFIX to be set up"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # already up for another script
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  # Wine ends the desktop's process (explorer) about a second after the last program on the desktop, and the
  # next program that opens a window starts a new one, which keeps that program's standard output and error.
  # A test whose program started it then seems to hang after it ended: ctest waits for its output pipe until
  # every other window program has ended too. A console program that stays on the desktop while this script
  # runs keeps the first desktop process, started here with no pipe of ours.
  tail --pid=$$ -f /dev/null 2>/dev/null | wine cmd /q /k >/dev/null 2>&1 &
}

# Ends what this script started: its Xvfb, and the prefix's wineserver only when no other script of this
# checkout uses the prefix any more (their programs run on).
stop_all() {
  if [ -n "$PREFIX_HOLDER" ]; then
    release_prefix
    # A program that just ended lets go of its hold within a second (scripts/wine-run): wait that long.
    flock -x -w 3 -o "$PREFIX_LOCK" sh -c 'wineserver -k; wineserver -w' </dev/null >/dev/null 2>&1 || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  XVFB_PID=
}
