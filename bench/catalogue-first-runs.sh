#!/usr/bin/env bash
# First runs at once: ROUNDS times (60 by default), PROCS runs of the host tool (8 by default)
# start together on a profile that does not exist yet, each confirming an author of its own for
# a document of its own. They make the profile and the catalogue together; every run must exit
# 0 and every author must be stored. Prints the runs, the failed ones, the authors lost and the
# first distinct errors; goal: 0 failed, 0 lost.
#
# Usage: bench/catalogue-first-runs.sh [BUILD_DIR]   (ROUNDS=60 PROCS=8 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
rounds=${ROUNDS:-60}
procs=${PROCS:-8}
qdprop="$build/app/qdprop/qdprop"
need_built "$qdprop"
need_tools sqlite3

mkdir -p "$work/docs"
printf 'click 1\n' > "$work/ok.txt"
for ((p = 0; p < procs; p++)); do
  echo "document $p" > "$work/docs/d$p.txt"
  printf '{"strAuthor": "author %d"}' "$p" > "$work/r$p.json"
done

failed=0
lost=0
for ((r = 0; r < rounds; r++)); do
  profile="$work/profile-$r"
  for ((p = 0; p < procs; p++)); do
    "$qdprop" --profile "$profile" file "$work/docs/d$p.txt" --record "$work/r$p.json" \
      --script "$work/ok.txt" >/dev/null 2>"$work/err-$r-$p" &
  done
  for job in $(jobs -p); do
    wait "$job" || failed=$((failed + 1))
  done
  stored=$(sqlite3 "$profile/catalogue.db" "SELECT count(*) FROM fields WHERE name = 'strAuthor'" \
    2>/dev/null || echo 0)
  lost=$((lost + procs - stored))
  rm -rf "$profile"
done
echo "runs: $((rounds * procs))  failed: $failed  authors lost: $lost"
cat "$work"/err-* | sed 's/profile-[0-9]*/profile-N/g' | sort -u | head -5
[ "$failed" -eq 0 ] && [ "$lost" -eq 0 ]
