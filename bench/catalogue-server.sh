#!/usr/bin/env bash
# The catalogue on a PostgreSQL server of its own (scripts/pg-server.sh, on a Unix socket)
# against the SQLite file, whole processes and at scale:
# 1. RUNS (31 by default) `qdprop file` runs on each catalogue, each run confirming a new memo
#    for one document: the median of each; goal: the server at most 1.3 times the file.
# 2. bench_CatalogueBench's server lookups: one record of 1,000 / 1,000,000 documents; goal at
#    most 1.2.
# 3. `qdprop catalogue list --json` of the 1,000,000 documents: peak resident memory; goal
#    under 32 MB (it streams: one record in memory at a time).
#
# Usage: bench/catalogue-server.sh [BUILD_DIR]   (RUNS=31 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${RUNS:-31}
qdprop="$build/app/qdprop/qdprop"
find_bench="$build/bench/bench_CatalogueBench"
need_built "$qdprop"
need_built "$find_bench"
[ -x /usr/bin/time ] || { echo "missing: /usr/bin/time (scripts/deps.sh)" >&2; exit 2; }

state="$work/server.state"
"$root/scripts/pg-server.sh" start "$state"
trap '"$root/scripts/pg-server.sh" stop "$state"; rm -rf "$work"' EXIT
server=$(cat "$state")
uri() { echo "postgresql:///$1?host=$server&user=postgres"; }
psql -q "$(uri postgres)" -c "CREATE DATABASE qdbench_runs"

# Two profiles, the same document; one names the server's catalogue.
for name in file server; do
  "$qdprop" --profile "$work/$name" profile >/dev/null
  mkdir -p "$work/$name/drive_c/Docs"
  echo "a document" > "$work/$name/drive_c/Docs/a.txt"
done
name_catalogue "$work/server" "$(uri qdbench_runs)"
printf 'click 1\n' > "$work/ok.txt"

run() {  # PROFILE N: one run that stores memo N
  printf '{"strMemo": "memo %d"}' "$2" > "$work/$1.json"
  "$qdprop" --profile "$work/$1" file 'C:\Docs\a.txt' --record "$work/$1.json" --script "$work/ok.txt"
}
run file 0 >/dev/null && run server 0 >/dev/null  # both catalogues made before the timing
for ((i = 1; i <= runs; i++)); do
  time_ms run file "$i" >> "$work/file.ms"
  time_ms run server "$i" >> "$work/server.ms"
done
file_ms=$(median < "$work/file.ms")
server_ms=$(median < "$work/server.ms")
echo "file run, median of $runs: SQLite $file_ms ms, server $server_ms ms: $(awk -v a="$server_ms" -v b="$file_ms" 'BEGIN {printf "%.2f", a / b}')"

QDPROP_BENCH_SERVER="$server" "$find_bench" --benchmark_filter=Server --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

"$qdprop" --profile "$work/server" profile >/dev/null
name_catalogue "$work/server" "$(uri qdbench_1000000)"
/usr/bin/time -f "%M" -o "$work/peak" "$qdprop" --profile "$work/server" catalogue list --json > "$work/list.json"
echo "catalogue list --json of $(wc -l < "$work/list.json") documents: peak $(awk '{printf "%.1f", $1 / 1024}' "$work/peak") MB"
