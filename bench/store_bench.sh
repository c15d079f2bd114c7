#!/usr/bin/env bash
# A whole seeded game through the headless driver (bench/driver_game.txt) with a fresh store in
# each run, pinned to one core: the store on the disk beside the store on tmpfs (/dev/shm),
# where a sync costs nothing, as the reference of the same run. Prints min and median
# milliseconds of each, and the sync calls of one game (with strace, when installed).
#   bash bench/store_bench.sh [build/release/blockpuzzle] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/release/blockpuzzle}"
runs="${2:-15}"
cpu="${BENCH_CPU:-2}"
script="$root/bench/driver_game.txt"
work="$(mktemp -d)"
shm="$(mktemp -d -p /dev/shm)"
trap 'rm -rf "$work" "$shm"' EXIT

one_run() { # folder → milliseconds
    local dir start end
    dir="$(mktemp -d -p "$1")"
    start=$(date +%s%N)
    taskset -c "$cpu" "$binary" --headless --seed 7 --data-dir "$dir" --script "$script" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

summary() { # name, microsecond values
    local name="$1"
    shift
    printf '%s\n' "$@" | sort -n | awk -v name="$name" '
        { v[NR] = $1 }
        END { printf "%-28s min %6.2f ms  median %6.2f ms  (%d runs)\n", name, v[1] / 1000,
              (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) / 1000, NR }'
}

disk=() memory=()
for ((i = 0; i < runs; i++)); do
    disk+=("$(one_run "$work")")
    memory+=("$(one_run "$shm")")
done
summary "driver game, store on disk" "${disk[@]}"
summary "driver game, store on tmpfs" "${memory[@]}"
if command -v strace >/dev/null; then
    dir="$(mktemp -d -p "$work")"
    syncs=$(strace -f -e trace=fsync,fdatasync -o "$work/trace" "$binary" --headless --seed 7 \
        --data-dir "$dir" --script "$script" >/dev/null && grep -c 'sync(' "$work/trace" || true)
    echo "sync calls in one game: $syncs"
fi
