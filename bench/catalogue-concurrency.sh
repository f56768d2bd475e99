#!/usr/bin/env bash
# Two processes at once, each running the host tool CHANGES times (1000 by default) on the same
# ten documents, each run confirming a new value of its own field with OK: one process changes
# the authors, the other the keywords. Both wait for each other's locks; no change may be lost:
# every run must exit 0 (no conflict, no failure), and each field's revisions must add up to the
# number of changes made to it. Prints both counts and the failed runs; goal: CHANGES, CHANGES, 0.
#
# Usage: bench/catalogue-concurrency.sh [BUILD_DIR]   (CHANGES=1000 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
changes=${CHANGES:-1000}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"
need_tools sqlite3

profile="$work/profile"
"$qdprop" --profile "$profile" profile >/dev/null
for d in 0 1 2 3 4 5 6 7 8 9; do
  mkdir -p "$profile/drive_c/Docs"
  echo "document $d" > "$profile/drive_c/Docs/d$d.txt"
done
printf 'click 1\n' > "$work/ok.txt"

# One process: CHANGES runs, each giving FIELD a new value through --record and confirming.
changer() {
  local field=$1 failed=0
  for ((i = 0; i < changes; i++)); do
    printf '{"%s": "%s-%d"}' "$field" "$field" "$i" > "$work/$field.json"
    "$qdprop" --profile "$profile" file "C:\\Docs\\d$((i % 10)).txt" --record "$work/$field.json" \
      --script "$work/ok.txt" >/dev/null 2>>"$work/$field.err" || failed=$((failed + 1))
  done
  echo "$failed" > "$work/$field.failed"
}

changer strAuthor &
changer strKeywords &
wait

sum() { sqlite3 "$profile/catalogue.db" "SELECT coalesce(sum(revision), 0) FROM fields WHERE name = '$1'"; }
failed=$(($(cat "$work/strAuthor.failed") + $(cat "$work/strKeywords.failed")))
echo "authors stored: $(sum strAuthor)  keywords stored: $(sum strKeywords)  failed runs: $failed"
sort -u "$work"/*.err | head -5
[ "$failed" -eq 0 ] && [ "$(sum strAuthor)" -eq "$changes" ] && [ "$(sum strKeywords)" -eq "$changes" ]
