#!/usr/bin/env bash
# What a screen reader says of the tool's windows: runs a command on a desktop of its own (Xvfb,
# openbox, a D-Bus session, the accessibility bus and Orca, no sound device needed), presses
# keys on the command's window with xdotool and prints what Orca would speak after each, read
# from its debug log. Everything it started is stopped at the end.
#
#   scripts/screen-reader-log.sh [-k "KEY KEY ..."] [-p SECONDS] -- COMMAND [ARG...]
#
#   -k  the keys, xdotool's names separated by blanks ("Tab ctrl+Tab shift+End BackSpace");
#       type:TEXT types TEXT (no blanks in it)
#   -p  the pause after each key for Orca to speak (default 1.5)
#
#   scripts/screen-reader-log.sh -k "Tab Tab ctrl+Tab" -- \
#       build/app/qdprop/qdprop file photo.jpg --gui
#
# Exit status: 0 once the keys are pressed, 1 when the desktop, Orca or the window does not
# come up (the logs follow on standard error), 2 for a bad command line or a tool missing (Orca
# is not part of scripts/deps.sh: it brings a speech stack the tests do not need). Orca runs
# once per user: another run's Orca is waited for, never replaced. QDPROP_READER_KEEP=1 keeps
# the run's folder (the logs, Orca's whole debug file) in /tmp.
set -euo pipefail

usage() { sed -n '2,21s/^# \{0,1\}//p' "$0"; exit 2; }

keys=""
pause=1.5
while getopts "k:p:h" option; do
  case "$option" in
    k) keys=$OPTARG ;;
    p) pause=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || usage

launcher=/usr/libexec/at-spi-bus-launcher
missing=()
for tool in Xvfb openbox xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x "$launcher" ] || missing+=("at-spi2-core")
if [ ${#missing[@]} -gt 0 ]; then
  echo "screen-reader-log: missing ${missing[*]}: run scripts/deps.sh" >&2
  exit 2
fi
if ! command -v orca >/dev/null; then
  echo "screen-reader-log: Orca is not installed: apt-get install orca" >&2
  exit 2
fi

# A session bus of the run's own, which dbus-run-session ends with it.
if [ "${QDPROP_READER_SESSION:-}" != 1 ]; then
  unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  QDPROP_READER_SESSION=1 exec dbus-run-session -- "$0" -k "$keys" -p "$pause" -- "$@"
fi

work=$(mktemp -d /tmp/qdprop-reader.XXXXXX)
pids=()
stop() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null &&
      { timeout 5 tail --pid="$pid" -f /dev/null || kill -9 "$pid"; } 2>/dev/null
  done
  [ -n "${QDPROP_READER_KEEP:-}" ] || rm -rf "$work"
}
trap stop EXIT

fail() {
  echo "screen-reader-log: $*" >&2
  for log in "$work"/*.log; do echo "--- $log"; tail -20 "$log"; done >&2
  exit 1
}

# Xvfb picks a free display and writes its number once it takes connections.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 30 -u "$fd" display || fail "Xvfb did not start"
export DISPLAY=":$display"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
pids+=($!)
# The launcher takes its name on the session bus once the accessibility bus and its registry
# run; Orca started before then waits for ever.
for _ in $(seq 60); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null |
    grep -q "boolean true" && break
  sleep 0.5
done
sleep 1
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/orca"
debug="$work/orca.debug"
# Orca runs once per user ("orca --replace" would end another run's).
for _ in $(seq 120); do
  pgrep -u "$(id -u)" -x orca >/dev/null || break
  sleep 1
done
pgrep -u "$(id -u)" -x orca >/dev/null && fail "another Orca of this user is still running"
# Orca's debug file is written line by line (Orca buffers it), so that what it said after a key
# is there to read after the key.
/usr/bin/python3 -c '
import builtins, runpy, sys
opened = builtins.open
def line_by_line(file, mode="r", *args, **kwargs):
    if "w" in mode and "b" not in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return opened(file, mode, *args, **kwargs)
builtins.open = line_by_line
sys.argv[0] = "orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
' -d braille -d main-window -d splash-window -u "$work/orca" --debug-file "$debug" \
  >"$work/orca.log" 2>&1 &
orca_pid=$!
pids+=("$orca_pid")
for _ in $(seq 60); do
  grep -aq "SPEECH OUTPUT" "$debug" 2>/dev/null && break
  kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended as it started (see orca.log)"
  sleep 0.5
done
grep -aq "SPEECH OUTPUT" "$debug" 2>/dev/null || fail "Orca did not start"

# What Orca said since byte `from` of its log, one utterance a line.
said_since() {
  tail -c +"$(($1 + 1))" "$debug" | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{.*$/  \1/p"
}
log_size() { stat -c %s "$debug"; }

from=$(log_size)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb "$@" \
  >"$work/command.log" 2>&1 &
command_pid=$!
pids+=("$command_pid")
window=""
for _ in $(seq 60); do
  window=$(xdotool search --onlyvisible --pid "$command_pid" 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$command_pid" 2>/dev/null || fail "the command ended before it showed a window"
  sleep 0.5
done
[ -n "$window" ] || fail "the command showed no window"
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep "$pause"
echo "--- the window shows"
said_since "$from"

for key in $keys; do
  from=$(log_size)
  case "$key" in
    type:*) xdotool type --delay 150 "${key#type:}" ;;
    *) xdotool key "$key" ;;
  esac
  sleep "$pause"
  echo "--- $key"
  said_since "$from"
done
# Another user's "orca --replace" ends this one: what it said would then be missing.
kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended during the run (another Orca replaced it?)"
