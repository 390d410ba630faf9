#!/usr/bin/env bash
# Runs two builds of the server at the same time under the same load, each server on two cores
# and each load on cores of its own, so that both see the host in the same minutes: on a shared
# virtual machine one build run after the other differs by more than most changes do. Of the
# four fastest cores, build A takes the first and fourth and B the second and third; they swap
# every round. Extra arguments go to both loads; for a fair comparison leave the servers
# headroom (at the goal's load the two runs together saturate the machine):
#   BUILD_A=build/before BUILD_B=build/release bench/server/run_pair.sh 4 --players 20000 --speedup 4 --duration 30
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/server/cores.sh
rounds=${1:?rounds}
shift
: "${BUILD_A:?BUILD_A is the first build folder}" "${BUILD_B:?BUILD_B is the second build folder}"
if [ "$(nproc)" -lt 14 ]; then
  echo "run_pair: needs 14 cores (two servers on two each, two loads on five each)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
summary() {
  local f=$1
  echo "$(grep 'speed before' "$f" | sed 's/.*(ms): //')-> $(grep 'speed after' "$f" | sed 's/.*(ms): //')|" \
    "$(grep '^all ' "$f" | awk '{print "p50", $3, "p99", $4}') |" \
    "$(grep 'server CPU' "$f" | sed 's/.*window: //')"
}
for round in $(seq "$rounds"); do
  f=($(cores_by_speed | awk '{print $2}'))
  first="${f[0]},${f[3]}" second="${f[1]},${f[2]}"
  load_one="${f[4]},${f[6]},${f[8]},${f[10]},${f[12]}" load_two="${f[5]},${f[7]},${f[9]},${f[11]},${f[13]}"
  if [ $((round % 2)) -eq 1 ]; then
    a=("$first" "$load_one") b=("$second" "$load_two")
  else
    a=("$second" "$load_two") b=("$first" "$load_one")
  fi
  BUILD=$BUILD_A SERVER_CORES=${a[0]} LOAD_CORES=${a[1]} bench/server/run_load.sh "$@" >"$out/A.txt" 2>&1 &
  BUILD=$BUILD_B SERVER_CORES=${b[0]} LOAD_CORES=${b[1]} bench/server/run_load.sh "$@" >"$out/B.txt" 2>&1 &
  wait
  echo "round $round A | $(summary "$out/A.txt")"
  echo "round $round B | $(summary "$out/B.txt")"
done
