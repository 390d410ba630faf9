#!/usr/bin/env bash
# Several heroes-road-server processes on one PostgreSQL, as an operator scales out:
#   bench/server/run_pg_scaleout.sh PROCESSES [load arguments]
#   bench/server/run_pg_scaleout.sh 4 --players 5000 --speedup 5.4545 --duration 30
# A throw-away cluster from Debian's postgresql (fsync and synchronous_commit on, as run in
# production) on the machine's own disk (PG_DIR, /tmp unless given), PostgreSQL on cores of its
# own (PG_CORES, 0-3), each server process on two cores of its own (SERVER_CORES_EACH=2, from the
# core after PostgreSQL's on) and one load tool per process, with players of its own (a title per
# process), on the cores left (LOAD_CORES to choose). The load arguments are each tool's, so the
# total offered is PROCESSES times one tool's. The summary gives the total throughput and p50/p99
# over every call of every process, and PostgreSQL's CPU and the disk's utilisation over the
# measured window beside them, and where PostgreSQL's time went: its WAL's commits and syncs,
# its connections' wait events sampled every 20 ms or so, the servers' own latency histograms
# (apart from the load tools'), the disk in 200 ms steps and the database's size. SERVER_ARGS
# adds settings to every server process (SERVER_ARGS="--pg-writers 2"), PG_ARGS to PostgreSQL
# (PG_ARGS="-c commit_delay=100"), PG_SHARED_BUFFERS sets its buffers (4GB), PG_WARM_WAL_GB the
# WAL segments made ready before (3, see below) and PG_WAL_DIR another file system for its WAL.
# KEEP=folder keeps every tool's output and the samples.
set -euo pipefail
processes=${1:?usage: $0 PROCESSES [load arguments]}
shift
build=${BUILD:-build/release}
server="$(realpath "$build/src/server/heroes-road-server")"
load="$(realpath "$build/bench/server/hr_server_load")"
source "$(dirname "$0")/cores.sh"

pg_bin=""
for candidate in /usr/lib/postgresql/*/bin; do [ -x "$candidate/initdb" ] && pg_bin="$candidate"; done
[ -n "$pg_bin" ] || { echo "run_pg_scaleout: needs Debian's postgresql" >&2; exit 1; }
as_pg=()
[ "$(id -u)" -eq 0 ] && as_pg=(runuser -u postgres --)

work=$(mktemp -d "${PG_DIR:-/tmp}/hr-pg-scaleout-XXXXXX")
echo "work folder: $work"
chmod 755 "$work"
[ "$(id -u)" -eq 0 ] && chown postgres "$work"
server_pids=()
waldir=()
cleanup() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  [ -n "${KEEP:-}" ] && cp "$work"/*.txt "$work"/*.log "$work"/activity "$work"/diskstats "$KEEP"/ 2>/dev/null || true
  rm -rf "$work"
  if [ ${#waldir[@]} -gt 0 ]; then rm -rf "$(dirname "${waldir[1]}")"; fi
}
trap cleanup EXIT
trap "exit 1" INT TERM

# Cores: PostgreSQL's, then two per server process, then the load's.
pg_cores=${PG_CORES:-0-3}
each=${SERVER_CORES_EACH:-2}
first_server_core=$(($(expand_cores "$pg_cores" | tr ' ' '\n' | sort -n | tail -1) + 1))
server_cores=()
for ((i = 0; i < processes; i++)); do
  a=$((first_server_core + i * each))
  server_cores+=("$a-$((a + each - 1))")
done
last_server_core=$((first_server_core + processes * each - 1))
load_cores=${LOAD_CORES:-$((last_server_core + 1))-$(($(nproc) - 1))}
if [ "$last_server_core" -ge $(($(nproc) - 1)) ]; then
  echo "run_pg_scaleout: $processes processes on $each cores each leave no core for the load" >&2
  exit 1
fi

# The cluster as an operator runs it: every commit synced before it is acknowledged. Sized for
# this benchmark's machine: see the operator guide for what each setting does.
# PG_WAL_DIR puts the WAL on another file system (a folder is made in it): to tell what the
# disk's syncs cost, not for production unless that file system is a durable disk of its own.
waldir=()
if [ -n "${PG_WAL_DIR:-}" ]; then
  waldir=(--waldir "$(mktemp -d "$PG_WAL_DIR/hr-pg-wal-XXXXXX")/wal")
  chmod 755 "$(dirname "${waldir[1]}")"
  [ "$(id -u)" -eq 0 ] && chown postgres "$(dirname "${waldir[1]}")"
fi
"${as_pg[@]}" "$pg_bin/initdb" -D "$work/data" "${waldir[@]}" -U hr --auth=trust -E UTF8 --locale=C >"$work/initdb.log" 2>&1
taskset -c "$pg_cores" "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -l "$work/postgres.log" -w -o \
  "-k $work -c listen_addresses='' -c fsync=on -c synchronous_commit=on -c max_connections=200 \
   -c shared_buffers=${PG_SHARED_BUFFERS:-4GB} -c max_wal_size=4GB -c checkpoint_timeout=15min \
   -c wal_buffers=64MB -c min_wal_size=$((${PG_WARM_WAL_GB:-3} > 0 ? ${PG_WARM_WAL_GB:-3} * 1024 : 80))MB -c track_wal_io_timing=on ${PG_ARGS:-}" start >/dev/null
"${as_pg[@]}" "$pg_bin/createdb" -h "$work" -U hr heroes_road
# A new cluster has no WAL segments to reuse, so every 16 MB of WAL it writes first creates and
# zero-fills a segment while every commit waits (some 50-100 ms each, two or three times a
# second at this load). A cluster that has run a while reuses the segments its checkpoints left
# behind (as many as min_wal_size keeps); so this one writes PG_WARM_WAL_GB of segments first and
# checkpoints, as a cluster in service would have. PG_WARM_WAL_GB=0 measures a new cluster.
if [ "${PG_WARM_WAL_GB:-3}" -gt 0 ]; then
  "$pg_bin/psql" -h "$work" -U hr -d heroes_road -XAtq -c "DO \$\$ BEGIN FOR i IN 1..${PG_WARM_WAL_GB:-3}*64 LOOP
    PERFORM pg_logical_emit_message(false, 'warm', 'x'); PERFORM pg_switch_wal(); END LOOP; END \$\$" -c "CHECKPOINT"
  echo "WAL segments ready for reuse: $(ls "$work/data/pg_wal" | grep -c '^[0-9A-F]\{24\}$')"
fi
# Whatever the machine still has to write back (this cluster's setup, the last run's files) is
# written now: left to the kernel, it came in bursts of over 100 MB/s in the measured window,
# and every commit waited behind them.
sync
url="postgresql://hr@/heroes_road?host=$work"

titles=()
for ((i = 1; i <= processes; i++)); do titles+=("LOAD$i"); done
for title in "${titles[@]}"; do
  for name in 总波数 击杀敌人 花费的资金（每日） 挑战地图击杀 史诗Boss击杀 兽人部落击杀; do
    "$server" --db "$url" admin define-statistic "$title" "$name" Sum Day >/dev/null
  done
  "$server" --db "$url" admin define-statistic "$title" 最高波数 Last Month >/dev/null
  "$server" --db "$url" admin define-statistic "$title" 花费的资金（总计） Last Never >/dev/null
  "$server" --db "$url" admin seed-game-title-data "$title" >/dev/null
done

for ((i = 0; i < processes; i++)); do
  taskset -c "${server_cores[$i]}" "$server" --db "$url" --port 0 --port-file "$work/port$i" \
    --title "${titles[$i]}" --threads "$each" --rate-limit 100 --rate-burst 200 ${SERVER_ARGS:-} 2>"$work/server$i.log" &
  server_pids+=($!)
done
for ((i = 0; i < processes; i++)); do
  for _ in $(seq 100); do [ -s "$work/port$i" ] && break; sleep 0.1; done
done
echo "PostgreSQL on cores $pg_cores; servers on ${server_cores[*]}; load on $load_cores"
echo "machine load before: $(cut -d' ' -f1-3 /proc/loadavg)"

# PostgreSQL's CPU (the postmaster and every process it started) and the disk's busy time, over
# the measured window: the load tools start together, log in, warm up, then measure.
pg_cpu_ticks() {
  local master
  master=$(head -1 "$work/data/postmaster.pid")
  for pid in $master $(cat /proc/"$master"/task/*/children 2>/dev/null); do
    awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$pid/stat" 2>/dev/null || true
  done | awk '{s += $1} END {print s + 0}'
}
disk=$(lsblk -no pkname "$(df --output=source "$work" | tail -1)" 2>/dev/null || true)
[ -n "$disk" ] || disk=$(basename "$(df --output=source "$work" | tail -1)")
disk_busy_ms() { awk -v d="$disk" '$3 == d {print $13}' /proc/diskstats; }
disk_writes() { awk -v d="$disk" '$3 == d {print $8}' /proc/diskstats; }

players=2000 speedup=1 duration=20 warmup="" threads=""
args=("$@")
for ((a = 0; a + 1 < ${#args[@]}; a += 2)); do
  case "${args[$a]}" in
    --threads) threads=${args[$((a + 1))]} ;;
    --players) players=${args[$((a + 1))]} ;;
    --speedup) speedup=${args[$((a + 1))]} ;;
    --duration) duration=${args[$((a + 1))]} ;;
    --warmup) warmup=${args[$((a + 1))]} ;;
  esac
done
[ -n "$warmup" ] || warmup=$(awk -v s="$speedup" 'BEGIN {print 120 / (s > 1 ? s : 1)}')
setup=$((players / 2000 + 5 > 5 ? players / 2000 + 5 : 5))

load_pids=()
for ((i = 0; i < processes; i++)); do
  port=$(cat "$work/port$i")
  # The tools share the cores left (three with four processes): eight threads each, the tool's
  # own default, kept them switching among 32 threads and cost a fifth more CPU than three.
  taskset -c "$load_cores" "$load" --url "http://127.0.0.1:$port" --title "${titles[$i]}" \
    --server-pid "${server_pids[$i]}" --latencies "$work/latencies$i" --threads "${threads:-3}" "$@" >"$work/load$i.txt" &
  load_pids+=($!)
done
sleep "$(awk -v a="$setup" -v b="$warmup" 'BEGIN {print a + b}')"
psql_=("$pg_bin/psql" -h "$work" -U hr -d heroes_road -XAt -F ' ')
# WAL writes and syncs with their time, commits, and the database's disk time for the window.
wal_counters() {
  "${psql_[@]}" -c "select w.wal_write, w.wal_sync, w.wal_write_time, w.wal_sync_time, w.wal_bytes,
    d.xact_commit, d.xact_rollback, b.buffers_checkpoint + b.buffers_clean + b.buffers_backend
    from pg_stat_wal w, pg_stat_database d, pg_stat_bgwriter b where d.datname = current_database()"
}
wal0=$(wal_counters)
# The servers' own latency histograms, to tell time spent in the server and PostgreSQL from
# time the load tools took to send and read (they share their cores).
server_histograms() {
  for ((i = 0; i < processes; i++)); do curl -s "http://127.0.0.1:$(cat "$work/port$i")/metrics"; done |
    awk -F'[{}" ]+' '/^hr_request_seconds_bucket/ {n[$3] += $NF} END {for (k in n) print k, n[k]}' | sort -g
}
server_histograms >"$work/histogram0"
cpu0=$(pg_cpu_ticks) busy0=$(disk_busy_ms) writes0=$(disk_writes) t0=$(date +%s.%N)
# What PostgreSQL's client connections are doing, sampled every 20 ms over the window by one
# session: waiting for their client (ClientRead, idle or inside a transaction), for the WAL's
# sync (WALSync, WALWrite), for a lock (Lock), or running (no wait event).
sample_end=$(($(date +%s) + ${duration%.*}))
(while [ "$(date +%s)" -lt "$sample_end" ]; do
  echo "select 'sample', extract(epoch from clock_timestamp());"
  echo "select case when backend_type = 'client backend' then '' else replace(backend_type, ' ', '_') || ':' end ||
    coalesce(wait_event_type, 'running') || '/' || coalesce(wait_event, '-') || '/' || replace(coalesce(state, '-'), ' ', '_'),
    count(*) from pg_stat_activity where pid <> pg_backend_pid() and (backend_type = 'client backend' or
    wait_event_type is distinct from 'Activity') group by 1;"
  sleep 0.02
done) | "${psql_[@]}" >"$work/activity" 2>&1 &
sampler=$!
# The disk every 200 ms: writes, sectors, time writing, flushes (each fdatasync of the WAL is
# one) and time flushing, for the worst moments the averages hide.
(while [ "$(date +%s)" -lt "$sample_end" ]; do
  awk -v d="$disk" '$3 == d {print $8, $10, $11, $19, $20}' /proc/diskstats
  sleep 0.2
done) >"$work/diskstats" &
disk_sampler=$!
sleep "$duration"
cpu1=$(pg_cpu_ticks) busy1=$(disk_busy_ms) writes1=$(disk_writes) t1=$(date +%s.%N)
wal1=$(wal_counters)
server_histograms >"$work/histogram1"
wait "$sampler" "$disk_sampler" || true
for pid in "${load_pids[@]}"; do wait "$pid"; done

for ((i = 0; i < processes; i++)); do
  echo "--- process $((i + 1)) (${titles[$i]}, cores ${server_cores[$i]})"
  grep -E "^all|^throughput|^server CPU|^errors" "$work/load$i.txt"
  [ "$i" -eq 0 ] && grep -E "^(call |Update|Get)" "$work/load$i.txt"
  curl -s "http://127.0.0.1:$(cat "$work/port$i")/metrics" | awk '/^hr_write_batches_total/ {b = $2} /^hr_writes_total/ {w = $2}
    END {if (b > 0) printf "writes %d in %d batches (%.1f a batch)\n", w, b, w / b}'
done
echo "=== $processes processes"
awk '/^throughput:/ {s += $2} END {printf "total throughput: %.0f requests/s\n", s}' "$work"/load*.txt
sort -n "$work"/latencies* | awk '{v[NR] = $1} END {
  if (NR == 0) { print "no calls measured"; exit }
  printf "all calls of all processes: %d, p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms\n",
    NR, v[int(NR * 0.5) + 1], v[int(NR * 0.99) + 1], v[int(NR * 0.999) + 1] }'
ticks=$(getconf CLK_TCK)
awk -v c="$((cpu1 - cpu0))" -v t="$ticks" -v s0="$t0" -v s1="$t1" -v cores="$(expand_cores "$pg_cores" | wc -w)" \
  'BEGIN {w = s1 - s0; printf "PostgreSQL CPU over the window: %.2f cores busy of %d\n", c / t / w, cores}'
awk -v b="$((busy1 - busy0))" -v n="$((writes1 - writes0))" -v s0="$t0" -v s1="$t1" -v d="$disk" \
  'BEGIN {w = s1 - s0; printf "disk %s (shared with the whole machine): %.0f%% busy, %.0f writes/s\n", d, b / w / 10, n / w}'
echo "$wal0 $wal1" | awk -v s0="$t0" -v s1="$t1" '{w = s1 - s0
  printf "WAL: %.0f commits/s, %.0f syncs/s at %.2f ms each, %.0f writes/s at %.2f ms each, %.1f MB/s; data pages written: %.1f MB/s\n",
    ($14 - $6) / w, ($10 - $2) / w, ($10 > $2 ? ($12 - $4) / ($10 - $2) : 0), ($9 - $1) / w,
    ($9 > $1 ? ($11 - $3) / ($9 - $1) : 0), ($13 - $5) / w / 1e6, ($16 - $8) * 8192 / w / 1e6}'
join "$work/histogram0" "$work/histogram1" | awk '{d[NR] = $3 - $2; le[NR] = $1} END {
  total = d[NR]; printf "as the servers measured them:"
  for (i = 1; i < NR; i++) if (le[i] >= 0.002) printf " %.2f%% over %g ms,", 100 * (total - d[i]) / total, le[i] * 1000
  printf " of %d calls\n", total}'
# Each step's mean flush time, sorted, then summed up.
awk 'NR > 1 && $4 > f {print ($5 - ff) / ($4 - f)} {f = $4; ff = $5}' "$work/diskstats" | sort -g |
  awk -v w="$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" \
    -v mb="$(awk 'NR == 1 {a = $2} {b = $2} END {print (b - a) * 512 / 1e6}' "$work/diskstats")" \
    '{v[++n] = $1} END {if (n == 0) exit
    printf "disk in 200 ms steps: mean flush p50 %.2f ms, worst %.1f ms; the disk wrote %.0f MB/s\n",
      v[int(n / 2) + 1], v[n], mb / w}'
awk 'NR > 1 && $1 > n {print ($3 - t) / ($1 - n)} {n = $1; t = $3}' "$work/diskstats" | sort -g |
  awk '{v[++n] = $1; if ($1 > 1) slow++} END {if (n > 0) printf "disk in 200 ms steps: mean write p50 %.2f ms, worst %.1f ms, %d of %d steps over 1 ms\n",
    v[int(n / 2) + 1], v[n], slow, n}'
echo "PostgreSQL's client connections, on average over the window (wait event/state):"
awk '$1 == "sample" {samples++; next} $1 !~ /:/ {n[$1] += $2}
  END {for (k in n) printf "  %6.2f  %s\n", n[k] / samples, k}' "$work/activity" | sort -rn | head -12
# What the database has grown to, against shared_buffers: once the rows being written no longer
# fit, every eviction writes a page, and those writes delay the WAL's syncs.
"${psql_[@]}" -c "select 'database ' || pg_size_pretty(pg_database_size(current_database())) || ', the players'' data '
  || pg_size_pretty(pg_total_relation_size('player_data')) || ', shared_buffers ' || current_setting('shared_buffers')"
echo "machine load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < processes; i++)); do
  errors=$(grep -c '^\[error\]' "$work/server$i.log" || true)
  [ "$errors" -gt 0 ] && { echo "server $((i + 1)) logged $errors errors:"; grep '^\[error\]' "$work/server$i.log" | sort | uniq -c | sort -rn | head -3; }
done
if grep -q "ERROR" "$work/postgres.log"; then
  echo "PostgreSQL's errors:"
  grep -A4 "ERROR" "$work/postgres.log" | head -30
fi
exit 0
