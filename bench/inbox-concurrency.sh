#!/usr/bin/env bash
# Folder dialogs storing at once: PROCS host tools run side by side, each ROUNDS times marking
# a fresh folder of its own as an inbox with OK (tick the box, Settings..., tick the fax folder,
# choose it, OK, OK). Afterwards every folder must have exactly one entry whose section is
# marked with its fax folder, and "Count" and "ActiveCount" must be the number of folders.
# Prints the registrations lost and the runs that failed; goal: 0 and 0.
#
# Usage: bench/inbox-concurrency.sh [BUILD_DIR]   (PROCS=8 ROUNDS=50 by default)
set -euo pipefail
procs=${PROCS:-8}
rounds=${ROUNDS:-50}
source "$(dirname "$0")/inbox-common.sh"

one_writer() {
  local p=$1 failed=0 r
  for ((r = 0; r < rounds; r++)); do
    mkdir -p "$profile/drive_c/Docs/p${p}r${r}"
    "$qdprop" --profile "$profile" folder "C:\\Docs\\p${p}r${r}" --script "$work/mark.txt" \
      >"$work/out.$p.$r" 2>&1 || failed=$((failed + 1))
  done
  echo "$failed" > "$work/failed.$p"
}

start=$(date +%s.%N)
for ((p = 0; p < procs; p++)); do one_writer "$p" & done
wait
end=$(date +%s.%N)

facts=$(awk -f "$root/bench/inbox-registry.awk" "$registry")
expected=$((procs * rounds))
lost=0
for ((p = 0; p < procs; p++)); do
  for ((r = 0; r < rounds; r++)); do
    n=$(grep -c -F -x "entry C:\\Docs\\p${p}r${r} marked source" <<<"$facts" || true)
    [ "$n" = 1 ] || lost=$((lost + 1))
  done
done
failed=$(cat "$work"/failed.* | awk '{s += $1} END {print s + 0}')
count=$(awk '$1 == "count" {print $2}' <<<"$facts")
active=$(awk '$1 == "active" {print $2}' <<<"$facts")
printf 'processes %d, rounds %d: %d registrations expected, %d lost, %d runs failed\n' \
  "$procs" "$rounds" "$expected" "$lost" "$failed"
printf 'Count %s, ActiveCount %s (both should be %d); %.1f s\n' "$count" "$active" "$expected" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')"
[ "$lost" = 0 ] && [ "$failed" = 0 ] && [ "$count" = "$expected" ] && [ "$active" = "$expected" ]
