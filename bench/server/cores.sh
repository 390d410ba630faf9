# Sourced by the load scripts.
# Milliseconds one core takes for a fixed piece of work (hashing 50 MB). On a shared virtual
# machine a core whose neighbour on the host is busy runs at down to half speed, and which cores
# those are changes from minute to minute: these figures tell a run on slowed cores from a slow
# server.
core_ms() {
  local start end
  start=$(date +%s%N)
  taskset -c "$1" sh -c 'head -c 50000000 /dev/zero | sha256sum >/dev/null'
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
# "0-2,5" -> "0 1 2 5", the form taskset takes, one core a word.
expand_cores() { echo "$1" | tr ',' '\n' | awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}' | paste -sd' ' -; }
# "time core" lines, fastest first, for every core of the machine.
cores_by_speed() { for c in $(seq 0 $(($(nproc) - 1))); do echo "$(core_ms "$c") $c"; done | sort -n; }
