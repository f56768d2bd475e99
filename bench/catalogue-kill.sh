#!/usr/bin/env bash
# Stores killed at random moments: KILLS times a process that stores into the catalogue without
# pause (bench_CatalogueStoreLoop: one transaction per store, the same new tag in three fields
# of a record) is started and killed with SIGKILL after a random 5 to 60 ms. After every kill
# the catalogue must be whole (SQLite: PRAGMA integrity_check) and every record must hold one
# tag in all three fields, at one revision (each store whole or absent); the next process must
# open it. Prints the kills, the stores that made it, and the failures; goal: 0 failures.
# With SERVER=1 the catalogue is on a PostgreSQL server of its own (scripts/pg-server.sh).
#
# Usage: [SERVER=1] bench/catalogue-kill.sh [BUILD_DIR]   (KILLS=1000 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
kills=${KILLS:-1000}
loop="$build/bench/bench_CatalogueStoreLoop"
need_built "$loop"

if [ "${SERVER:-0}" = 1 ]; then
  need_tools psql
  state="$work/server.state"
  "$root/scripts/pg-server.sh" start "$state"
  trap '"$root/scripts/pg-server.sh" stop "$state"; rm -rf "$work"' EXIT
  db="postgresql:///postgres?host=$(cat "$state")&user=postgres"
  sql() { psql -qtA "$db" -c "$1"; }
  fields=qdprop_fields
  check() { echo ok; }  # the server's own recovery keeps its files whole
  made() { sql "SELECT count(*) FROM pg_tables WHERE tablename = 'qdprop_fields'"; }
  tables() { sql "SELECT count(*) FROM pg_tables WHERE tablename LIKE 'qdprop%'"; }
else
  need_tools sqlite3
  db="$work/catalogue.db"
  sql() { sqlite3 "$db" "$1"; }
  fields=fields
  check() { sql 'PRAGMA integrity_check'; }
  made() { sql "SELECT count(*) FROM sqlite_schema WHERE name = 'fields'"; }
  tables() { sql 'SELECT count(*) FROM sqlite_schema'; }
fi

failures=0
for ((i = 0; i < kills; i++)); do
  "$loop" "$db" 2>"$work/err" &
  pid=$!
  sleep "0.0$((RANDOM % 55 + 5))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -s "$work/err" ]; then
    echo "kill $i: the store loop failed: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
  integrity=$(check)
  # Killed before the schema was made: then there must be no table at all.
  if [ "$(made)" = 0 ]; then
    torn=$(tables)
  else
    torn=$(sql "SELECT count(*) FROM (SELECT record_id FROM $fields GROUP BY record_id
                HAVING count(*) != 3 OR count(DISTINCT value) != 1
                OR count(DISTINCT revision) != 1) AS torn")
  fi
  if [ "$integrity" != "ok" ] || [ "$torn" != "0" ]; then
    echo "kill $i: integrity_check: $integrity; torn records: $torn"
    failures=$((failures + 1))
  fi
done
stores=$(sql "SELECT coalesce(sum(revision), 0) FROM $fields WHERE name = 'strAuthor'")
echo "kills: $kills  stores kept: $stores  failures: $failures"
[ "$failures" -eq 0 ]
