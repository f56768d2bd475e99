#!/usr/bin/env bash
# A PostgreSQL server of its own for the tests and benchmarks: initdb into a new temporary folder,
# listening only on a Unix socket in that folder (no TCP port), trust authentication for the
# database user "postgres". The server refuses to run as root, so when root starts it, it runs as
# the unprivileged user "postgres" (or "nobody" where there is none).
#
# Usage: scripts/pg-server.sh start STATE   starts a server; STATE gets its folder, which is the
#                                            socket's directory (host=FOLDER in a URI)
#        scripts/pg-server.sh stop STATE    stops the server STATE names and removes its folder
#        scripts/pg-server.sh restart STATE restarts it (fast shutdown: sessions are cut off)
#        scripts/pg-server.sh down|up STATE     stops it, keeping its data, and starts it again
set -euo pipefail
action=${1:?usage: pg-server.sh start|stop|restart|down|up STATE}
state=${2:?usage: pg-server.sh start|stop|restart|down|up STATE}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bindir/pg_ctl" ] || { echo "pg-server.sh: no PostgreSQL server installed (scripts/deps.sh)" >&2; exit 2; }

as_server=()
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  id "$owner" >/dev/null 2>&1 || owner=nobody
  as_server=(runuser -u "$owner" --)
fi

pg_ctl() { "${as_server[@]}" "$bindir/pg_ctl" "$@"; }

stop() {
  [ -s "$state" ] || return 0
  local folder
  folder=$(cat "$state")
  if [ -d "$folder/data" ]; then
    pg_ctl stop -s -m fast -D "$folder/data" >/dev/null 2>&1 || true
  fi
  rm -rf "$folder" "$state"
}

case "$action" in
  start)
    stop  # a server an earlier run left behind
    folder=$(mktemp -d "${TMPDIR:-/tmp}/qdprop-pg-XXXXXX")
    [ ${#as_server[@]} -eq 0 ] || chown "$owner" "$folder"
    # A socket's path is short (107 bytes), and the server's user must reach the folder: else /tmp.
    if [ ${#folder} -gt 80 ] || ! "${as_server[@]}" test -w "$folder"; then
      rm -rf "$folder"
      folder=$(mktemp -d /tmp/qdprop-pg-XXXXXX)
      [ ${#as_server[@]} -eq 0 ] || chown "$owner" "$folder"
    fi
    "${as_server[@]}" "$bindir/initdb" -D "$folder/data" -U postgres --auth=trust -E UTF8 \
      --no-locale --no-sync >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log" >&2; rm -rf "$folder"; exit 1; }
    # Tests and benchmarks lose nothing when the machine does not crash: no flush to the disk.
    cat >>"$folder/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$folder'
fsync = off
full_page_writes = off
max_connections = 200
CONF
    pg_ctl start -s -w -t 60 -D "$folder/data" -l "$folder/server.log" ||
      { cat "$folder/server.log" >&2; rm -rf "$folder"; exit 1; }
    echo "$folder" >"$state"
    ;;
  restart)
    pg_ctl restart -s -w -t 60 -m fast -D "$(cat "$state")/data" -l "$(cat "$state")/server.log"
    ;;
  down)
    pg_ctl stop -s -w -t 60 -m fast -D "$(cat "$state")/data"
    ;;
  up)
    pg_ctl start -s -w -t 60 -D "$(cat "$state")/data" -l "$(cat "$state")/server.log"
    ;;
  stop)
    stop
    ;;
  *)
    echo "pg-server.sh: unknown action $action" >&2
    exit 2
    ;;
esac
