#!/usr/bin/env bash
# The sheet's window on an X server, as whole processes from exec until the window is mapped
# and painted: `qdprop show` of the bundled sample picture and of the bundled text document
# against the plain Qt dialog of the same controls (bench/plain/PlainDialog.cpp), every page of
# it built at once and, as the sheet does, only the first. Both ends the same way: with
# QDPROP_QUIT_WHEN_MAPPED=1 each quits once its first window is on the screen. Runs in turn,
# A B A B ..., RUNS pairs each (default 30) after a warm-up, on an Xvfb and a D-Bus session of
# its own (a desktop has one; without one Qt starts a bus at each run); medians and the median
# of the ratios pair by pair (goal: at most 1.3). Also the shared objects each one loads and
# the peak memory of a run.
#
# Usage: bench/window-startup.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-30}
qdprop="$build/app/qdprop/qdprop"
plain="$build/bench/bench_plain_dialog"
need_built "$qdprop"
need_built "$plain"
need_tools Xvfb dbus-daemon
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (scripts/deps.sh)" >&2; exit 2; }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')
read -r bus_address bus_pid <<<"$bus"
trap 'kill "$xvfb" "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -1 "$work/display")" DBUS_SESSION_BUS_ADDRESS="$bus_address" QDPROP_QUIT_WHEN_MAPPED=1
# The server takes a moment to answer after it names its display (-noreset: nor does it start
# over, refusing clients meanwhile, each time the last one leaves).
for _ in $(seq 100); do
  "$plain" >/dev/null 2>&1 && break
  sleep 0.1
done

"$qdprop" --profile "$work/profile" profile >/dev/null
picture=("$qdprop" --profile "$work/profile" show 'C:\Docs\sample.jpg')
text=("$qdprop" --profile "$work/profile" show 'C:\Docs\sample.txt')

# Times the two commands (the second given as one string of words) in turn; prints the medians
# and the median of the ratios.
pair() {
  local label=$1 other=$2
  shift 2
  : > "$work/a.ms"
  : > "$work/b.ms"
  : > "$work/ratio"
  time_ms "$@" >/dev/null  # warm-up
  time_ms $other >/dev/null
  for _ in $(seq "$runs"); do
    local a b
    a=$(time_ms "$@")
    b=$(time_ms $other)
    echo "$a" >> "$work/a.ms"
    echo "$b" >> "$work/b.ms"
    awk -v a="$a" -v b="$b" 'BEGIN {print a / b}' >> "$work/ratio"
  done
  printf '  %-52s %7.1f / %5.1f ms: %.2f\n' "$label" "$(median < "$work/a.ms")" "$(median < "$work/b.ms")" \
    "$(median < "$work/ratio")"
}

# Shared objects a run has loaded when its window is on the screen.
objects() {
  rm -f "$work"/ld.*
  LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$@" >/dev/null 2>&1
  cat "$work"/ld.* | grep -c 'file=.*\[0\];  \(needed\|dynamically\)' || true
}

# Peak resident memory of one run, in MB.
peak() {
  /usr/bin/time -o "$work/peak" -f %M "$@" >/dev/null 2>&1
  awk '{printf "%.1f", $1 / 1024}' "$work/peak"
}

echo "exec to the window mapped and painted, median of $runs pairs (goal: at most 1.3)"
pair "qdprop show, the sample picture / plain dialog" "$plain" "${picture[@]}"
pair "qdprop show, the sample picture / its first page only" "$plain first-page" "${picture[@]}"
pair "qdprop show, a text document / plain dialog" "$plain" "${text[@]}"
echo "shared objects loaded: the sample picture's sheet $(objects "${picture[@]}"), the text" \
  "document's $(objects "${text[@]}"), the plain dialog $(objects "$plain")"
echo "peak memory: the sample picture's sheet $(peak "${picture[@]}") MB, the plain dialog $(peak "$plain") MB"
