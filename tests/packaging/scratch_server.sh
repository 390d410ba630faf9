# Sourced by the packaging tests: a scratch folder removed on exit, fail(), and a server
# started in the background there whose port is known once it listens.
#   source scratch_server.sh NAME     makes $scratch (/tmp/hr-NAME-XXXXXX)
#   start_server PROGRAM ARGS...      starts it with --port 0 --port-file; sets $server_pid, $port
#   stop_server                       SIGTERM and wait
scratch=$(mktemp -d "/tmp/hr-$1-XXXXXX")
server_pid=
stop_server() {
  [ -n "$server_pid" ] || return 0
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  server_pid=
}
trap 'stop_server; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$scratch/server.log" ] && cat "$scratch/server.log" >&2
  exit 1
}
start_server() {
  rm -f "$scratch/port"
  "$@" --port 0 --port-file "$scratch/port" 2>>"$scratch/server.log" &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.1; done
  [ -s "$scratch/port" ] || fail "the server did not start"
  port=$(cat "$scratch/port")
}
