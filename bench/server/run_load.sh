#!/usr/bin/env bash
# Starts heroes-road-server on a fresh SQLite file, pinned to two cores (SERVER_CORES, 0,1 unless
# given), and drives it with hr_server_load on the other cores (LOAD_CORES, e.g. 2-13 to leave
# core 14 to other work; two runs side by side need cores of their own each).
# SERVER_CORES=fastest times each core first and takes the two fastest for the server and, unless
# LOAD_CORES is given, the others that run at full speed for the load (see core_ms in cores.sh).
# Extra arguments go to the load tool:
#   bench/server/run_load.sh --players 20000 --speedup 6 --duration 30
#   LOAD_DIR=/dev/shm bench/server/run_load.sh --players 20000 --speedup 6 --duration 30
set -euo pipefail
build=${BUILD:-build/release}
server="$build/src/server/heroes-road-server"
load="$build/bench/server/hr_server_load"
# LOAD_DIR puts the database elsewhere, e.g. on /dev/shm to see the server without the disk.
work=$(mktemp -d "${LOAD_DIR:-/tmp}/hr-load-XXXXXX")
trap 'kill $server_pid 2>/dev/null; wait $server_pid 2>/dev/null; rm -rf "$work"' EXIT

cores=$(nproc)
if [ "$cores" -lt 4 ]; then
  echo "run_load: needs at least 4 cores (2 for the server, the rest for the load)" >&2
  exit 1
fi
# The statistics as the game's operator sets them up: gains are summed, standings kept as sent.
for name in 总波数 击杀敌人 花费的资金（每日） 挑战地图击杀 史诗Boss击杀 兽人部落击杀; do
  "$server" --db "$work/load.sqlite" admin define-statistic LOAD "$name" Sum Day >/dev/null
done
"$server" --db "$work/load.sqlite" admin define-statistic LOAD 最高波数 Last Month >/dev/null
"$server" --db "$work/load.sqlite" admin define-statistic LOAD 花费的资金（总计） Last Never >/dev/null
# The title data the game reads, so that GetTitleData answers what it answers the game.
"$server" --db "$work/load.sqlite" admin seed-game-title-data LOAD >/dev/null
source "$(dirname "$0")/cores.sh"
server_cores=${SERVER_CORES:-0,1}
load_cores=${LOAD_CORES:-}
if [ "$server_cores" = fastest ]; then
  timings=$(cores_by_speed)
  echo "core speeds (ms for a fixed hash, lower is faster): $(echo "$timings" | sort -k2 -n | awk '{printf "%s:%s ", $2, $1}')"
  server_cores=$(echo "$timings" | head -2 | awk '{print $2}' | sort -n | paste -sd, -)
  fastest=$(echo "$timings" | head -1 | awk '{print $1}')
  # The load's own threads on a slowed core would send late and count it as the server's
  # latency: a load thread serves an eighth of the calls, so one slowed core can make the p99.
  # The load takes the cores within a quarter of the fastest's time (at least eight, one a thread).
  [ -z "$load_cores" ] && load_cores=$(echo "$timings" | tail -n +3 |
    awk -v limit=$((fastest * 5 / 4)) '$1 <= limit || NR <= 8 {print $2}' | sort -n | paste -sd, -)
fi
load_cores=${load_cores:-$(seq 0 $((cores - 1)) | grep -v -x -E "$(expand_cores "$server_cores" | tr ' ' '|')" | paste -sd, -)}
server_core_speeds() { for c in $(expand_cores "$server_cores"); do printf '%s:%s ' "$c" "$(core_ms "$c")"; done; }
echo "server cores' speed before the run (ms): $(server_core_speeds)"
taskset -c "$server_cores" "$server" --db "$work/load.sqlite" --port 0 --port-file "$work/port" --title LOAD \
  --threads ${SERVER_THREADS:-2} --rate-limit 100 --rate-burst 200 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
echo "server on port $port, pinned to cores $server_cores; load on cores $load_cores"
# PERF_OUT=file records a CPU profile of the server with call graphs (PERF_SECONDS long, from
# PERF_DELAY seconds after the load starts, which should fall in the measured window).
# PERF_EVENT=sched:sched_switch records where its threads leave their cores instead (waits).
if [ -n "${PERF_OUT:-}" ]; then
  (sleep "${PERF_DELAY:-12}"; perf record -e "${PERF_EVENT:-cpu-clock}" ${PERF_CALL_GRAPH:--g} -p "$server_pid" -o "$PERF_OUT" -- \
    sleep "${PERF_SECONDS:-5}" >/dev/null 2>&1) &
  perf_pid=$!
fi
# The server's CPU time over the measured window is what it spent, whatever else the machine
# was doing at the time.
taskset -c "$load_cores" "$load" --url "http://127.0.0.1:$port" --title LOAD --server-pid $server_pid "$@" |
  tee "$work/load.txt"
[ -n "${PERF_OUT:-}" ] && wait $perf_pid
echo "machine load while running: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "server cores' speed after the run (ms): $(server_core_speeds)"
echo "server-side latency (seconds, cumulative buckets):"
curl -s "http://127.0.0.1:$port/metrics" | grep -E "^hr_request_seconds_bucket|^hr_write_batches_total|^hr_writes_total"
echo "database size: $(du -sh "$work" | cut -f1)"
echo "server errors logged: $(grep -c '^\[error\]' "$work/server.log")"
grep '^\[error\]' "$work/server.log" | sort | uniq -c | sort -rn | head -5
