#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster and HR_TEST_POSTGRES_URL pointing at it:
#   scripts/with-postgres.sh ctest --test-dir build/release --output-on-failure
# The cluster lives in a temporary folder, listens only on a Unix socket there, and is removed
# afterwards. When PostgreSQL cannot be started the reason is printed and the command still
# runs, without the variable, so that the PostgreSQL tests skip rather than fail.
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

pg_bin=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && pg_bin="$candidate"
done


if [ -z "$pg_bin" ]; then
  echo "with-postgres: no PostgreSQL server found (install Debian's postgresql); running without it" >&2
  exec "$@"
fi

work=$(mktemp -d /tmp/hr-postgres-XXXXXX)
chmod 755 "$work"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
  if ! id postgres >/dev/null 2>&1; then
    echo "with-postgres: running as root and there is no postgres user; running without PostgreSQL" >&2
    rm -rf "$work"
    exec "$@"
  fi
  chown postgres "$work"
  as_pg=(runuser -u postgres --)
fi

cleanup() {
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1
  rm -rf "$work"
}

if ! "${as_pg[@]}" "$pg_bin/initdb" -D "$work/data" -U hr --auth=trust -E UTF8 --locale=C >"$work/initdb.log" 2>&1; then
  echo "with-postgres: initdb failed:" >&2
  cat "$work/initdb.log" >&2
  rm -rf "$work"
  exec "$@"
fi
if ! "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
    -o "-k $work -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null 2>&1; then
  echo "with-postgres: the server did not start:" >&2
  cat "$work/server.log" >&2
  rm -rf "$work"
  exec "$@"
fi
trap cleanup EXIT

if ! "${as_pg[@]}" "$pg_bin/createdb" -h "$work" -U hr heroes_road_test >/dev/null 2>&1; then
  echo "with-postgres: createdb failed; running without PostgreSQL" >&2
  "$@"
  exit $?
fi

export HR_TEST_POSTGRES_URL="postgresql://hr@/heroes_road_test?host=$work"
echo "with-postgres: PostgreSQL ready at $HR_TEST_POSTGRES_URL" >&2
"$@"
