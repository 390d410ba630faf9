#!/usr/bin/env bash
# The soak: the game's traffic mix (run_load.sh and its hr_server_load) for --minutes, with an
# abusive client beside it (hr_soak_abuser: new accounts from one address, half-sent bodies of a
# megabyte, idle connections up to the server's cap) and a witness of acknowledged saves. Reports
# the well-behaved players' latency (goal: p99 under 50 ms), the server's peak memory (bound:
# --memory-bound MB, 1024 unless given) and whether every acknowledged save was kept.
#
#   bench/server/soak.sh                       # 30 minutes, 20,000 players at real time
#   bench/server/soak.sh --minutes 5 --players 20000 --speedup 1
# SERVER_CORES, LOAD_CORES and LOAD_DIR work as for run_load.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=30 players=20000 speedup=1 idle=10000 memory_bound=1024
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2 ;;
    --players) players=$2 ;;
    --speedup) speedup=$2 ;;
    --idle) idle=$2 ;;
    --memory-bound) memory_bound=$2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
build=${BUILD:-build/release}
dir=$(mktemp -d "${LOAD_DIR:-/tmp}/hr-soak-XXXXXX")
trap 'status=$?; set +e; kill $load_pid $abuser_pid 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"; exit $status' EXIT
abuser_pid=

# The load outlasts the abuser by a minute and a half, so that the witness reads its saves back
# from a server that still runs.
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 + 90 }')
LOAD_DIR=$dir bash bench/server/run_load.sh --players "$players" --speedup "$speedup" --warmup 30 \
  --duration "$seconds" --timeline 60 >"$dir/load.txt" 2>&1 &
load_pid=$!
for _ in $(seq 600); do grep -q "^server on port" "$dir/load.txt" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^server on port \([0-9]*\),.*/\1/p' "$dir/load.txt")
server_pid=$(pgrep -f "heroes-road-server --db $dir/" | head -1)
echo "soak: server pid $server_pid on port $port; $minutes minutes of abuse beside $players players at speedup $speedup"

"$build/bench/server/hr_soak_abuser" --port "$port" --title LOAD --minutes "$minutes" --idle "$idle" \
  >"$dir/abuser.txt" 2>&1 &
abuser_pid=$!
# Descriptors rather than /metrics: at the cap a new connection waits in the listen queue.
peak_fds=0
while kill -0 $abuser_pid 2>/dev/null; do
  fds=$(ls "/proc/$server_pid/fd" 2>/dev/null | wc -l)
  [ "$fds" -gt "$peak_fds" ] && peak_fds=$fds
  sleep 10
done
kept=0
wait $abuser_pid || kept=$?
abuser_pid=
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$server_pid/status")
metrics=$(curl -s -m 30 "http://127.0.0.1:$port/metrics" || true)
wait $load_pid || true

cat "$dir/load.txt"
echo
cat "$dir/abuser.txt"
echo
echo "$metrics" | grep -E "^hr_(connection_cap_reached_total|accepts_resumed_total|requests_refused_total|pending_body_bytes) "
p99=$(awk '$1 == "all" {print $4}' "$dir/load.txt")
peak_mb=$((peak_kb / 1024))
echo "soak summary: players' p99 ${p99} ms (goal < 50), server peak memory ${peak_mb} MB (bound ${memory_bound} MB)," \
  "most descriptors open ${peak_fds}, acknowledged saves $([ "$kept" = 0 ] && echo all kept || echo LOST)"
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v p="$p99" 'BEGIN { exit !(p < 50) }' && [ "$peak_mb" -lt "$memory_bound" ] && [ "$kept" = 0 ]
