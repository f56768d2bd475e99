#!/usr/bin/env bash
# Copies killed half way: KILLS times the host tool adds a large WAV file as a document's voice
# memo (the copy into the working copy "QDPropTemp.wav") and is killed with SIGKILL at a random
# moment of its run; a kill during the copy leaves its "QDPropTemp.wav.copy-XXXXXX" behind, and
# the next copy removes it. Then one more Add runs to its end. Prints how many kills left a
# temporary, the most there were at once, and how many are left after the last Add; goal: at
# most 1 at once and 0 at the end.
#
# Usage: bench/memo-copy-kill.sh [BUILD_DIR]   (KILLS=300, SIZE_MB=64 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
kills=${KILLS:-300}
size_mb=${SIZE_MB:-64}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"

profile="$work/profile"
"$qdprop" --profile "$profile" profile >/dev/null
mkdir -p "$profile/drive_c/Sounds"
head -c $((size_mb << 20)) /dev/urandom >"$profile/drive_c/Sounds/long.wav"
printf 'click 1025\nchoose C:\\Sounds\\long.wav\nclick 2\n' >"$work/add.txt"
args=(--profile "$profile" file 'C:\Docs\sample.txt' --script "$work/add.txt")
run() { "$qdprop" "${args[@]}"; }
left() { find "$profile/drive_c/QDProp/Work" -name 'QDPropTemp.wav.copy-*' | wc -l; }

# How long a whole run takes, so that the kills fall across it.
t0=$(date +%s%N)
run >/dev/null 2>&1
span_us=$((($(date +%s%N) - t0) / 1000))

leaving=0
most=0
for ((i = 0; i < kills; i++)); do
  "$qdprop" "${args[@]}" >/dev/null 2>&1 &
  pid=$!
  delay_us=$(((RANDOM * 32768 + RANDOM) % span_us))
  sleep "$(awk -v u="$delay_us" 'BEGIN { printf "%.6f", u / 1e6 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  now=$(left)
  [ "$now" -gt 0 ] && [ -n "$(find "$profile/drive_c/QDProp/Work" -name 'QDPropTemp.wav.copy-*' -newer "$work/add.txt")" ] &&
    leaving=$((leaving + 1))
  [ "$now" -gt "$most" ] && most=$now
  touch "$work/add.txt"
done
run >/dev/null 2>&1
echo "kills: $kills of a $size_mb MB copy; kills that left a temporary: $leaving;" \
  "most at once: $most; after one more Add: $(left)"
