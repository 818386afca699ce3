#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests: its own cluster in a folder, listening only on
# 127.0.0.1 at the given port, trust authentication for the local test role, no password
# anywhere. PostgreSQL refuses to run as root, so under root the cluster belongs to the
# "postgres" system account.
#   pg-test-cluster.sh start DIR PORT   creates (when missing) and starts the cluster
#   pg-test-cluster.sh halt DIR         stops it and keeps the folder (start brings it back)
#   pg-test-cluster.sh stop DIR         stops it and removes the folder
set -euo pipefail

action=${1:?start, halt or stop}
dir=${2:?cluster folder}
port=${3:-55432}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bindir" ] || { echo "PostgreSQL server programs not found" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# Under root the cluster belongs to the postgres account, which cannot reach a build tree below a
# private home folder; the cluster then lives in a folder of its own named after DIR.
handle=$dir
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$handle"
  chown postgres: "$handle"
  if ! runuser -u postgres -- test -w "$handle"; then
    dir="/tmp/murmex-pg-$(printf %s "$handle" | sha1sum | cut -c1-16)"
  fi
fi

case "$action" in
  start)
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bindir/initdb" -D "$dir/data" -U murmex --auth=trust -E UTF8 --locale=C.UTF-8 \
        >"$dir/initdb.log"
    fi
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories='' -c fsync=off" \
      start >/dev/null
    ;;
  halt | stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    fi
    [ "$action" = halt ] || rm -rf "$dir" "$handle"
    ;;
  *)
    echo "unknown action: $action" >&2
    exit 2
    ;;
esac
