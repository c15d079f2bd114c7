#!/usr/bin/env bash
# A whole seeded game through the headless driver (bench/driver_game.txt) with a fresh store in
# each run, pinned to one core, beside references measured in the same run, the runs of all
# cases interleaved so that a change in the machine's load touches each alike:
#   - the same game with the store on tmpfs (/dev/shm), where a sync costs nothing;
#   - the process start alone (a script that quits at once), store on the disk;
#   - with BENCH_HEADLESS_BINARY set (a build configured with -DBP_WINDOW=OFF), the same game
#     run by that binary, which loads no window libraries;
#   - with BENCH_REFERENCE_BINARY set (an earlier build, say), the same game run by that binary,
#     store on disk and on tmpfs, its runs interleaved with the others.
# Prints min and median of the wall time and of the CPU time of each (with perf: its task-clock
# and its duration_time, the program's own run without perf's start-up around it), the sync
# calls of one game, where they come from and its commits (with strace, for the reference
# binary too), and the load average before and after, since other work on the machine shows in
# the wall times.
#   bash bench/store_bench.sh [build/release/blockpuzzle] [runs]
set -euo pipefail
source "$(dirname "$0")/headless_common.sh"
headless="${BENCH_HEADLESS_BINARY:-}"
reference="${BENCH_REFERENCE_BINARY:-}"
script="$root/bench/driver_game.txt"
bench_scratch shm /dev/shm
printf 'quit\n' >"$work/quit.txt"
have_perf=0
if command -v perf >/dev/null && perf stat -x, -e task-clock,duration_time true >/dev/null 2>&1; then
    have_perf=1
fi

one_run() { # binary, folder, script → "wall_us cpu_us"
    local dir start end wall_ns=0 cpu_ms=0 try
    for ((try = 0; try < 3; try++)); do
        dir="$(mktemp -d -p "$2")"
        start=$(date +%s%N)
        if ((have_perf)); then
            taskset -c "$cpu" perf stat -x, -e task-clock,duration_time -o "$work/stat" \
                "$1" --headless --seed 7 --data-dir "$dir" --script "$3" >/dev/null
        else
            taskset -c "$cpu" "$1" --headless --seed 7 --data-dir "$dir" --script "$3" >/dev/null
        fi
        end=$(date +%s%N)
        rm -rf "$dir"
        if ! ((have_perf)); then
            wall_ns=$((end - start))
            break
        fi
        cpu_ms=$(awk -F, '/task-clock/ { print $1 }' "$work/stat")
        wall_ns=$(awk -F, '/duration_time/ { print $1 }' "$work/stat")
        # Now and then perf reports a duration shorter than the run's CPU time, which cannot
        # be; such a run is made again.
        if [[ "$wall_ns" =~ ^[0-9]+$ ]] &&
            awk -v ns="$wall_ns" -v ms="$cpu_ms" 'BEGIN { exit !(ns / 1e6 >= ms) }'; then
            break
        fi
    done
    awk -v ns="$wall_ns" -v ms="$cpu_ms" 'BEGIN { printf "%d %d\n", ns / 1000, ms * 1000 }'
}

summary() { # name, file of "wall_us cpu_us" lines
    sort -n -k1,1 "$2" | awk -v name="$1" -v perf="$have_perf" '
        { w[NR] = $1 } END { printf "%-40s wall min %7.2f ms  median %7.2f ms", name, w[1] / 1000,
          (NR % 2 ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2) / 1000 }'
    sort -n -k2,2 "$2" | awk -v perf="$have_perf" '
        { c[NR] = $2 } END { if (perf) printf "   cpu min %7.2f ms  median %7.2f ms",
          c[1] / 1000, (NR % 2 ? c[(NR + 1) / 2] : (c[NR / 2] + c[NR / 2 + 1]) / 2) / 1000;
          printf "  (%d runs)\n", NR }'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; pinned to cpu $cpu"
: >"$work/disk" && : >"$work/tmpfs" && : >"$work/start" && : >"$work/headless"
: >"$work/refdisk" && : >"$work/reftmpfs"
for ((i = 0; i < runs; i++)); do
    one_run "$binary" "$work" "$script" >>"$work/disk"
    one_run "$binary" "$shm" "$script" >>"$work/tmpfs"
    one_run "$binary" "$work" "$work/quit.txt" >>"$work/start"
    if [[ -n "$headless" ]]; then
        one_run "$headless" "$work" "$script" >>"$work/headless"
    fi
    if [[ -n "$reference" ]]; then
        one_run "$reference" "$work" "$script" >>"$work/refdisk"
        one_run "$reference" "$shm" "$script" >>"$work/reftmpfs"
    fi
done
summary "driver game, store on disk" "$work/disk"
summary "driver game, store on tmpfs" "$work/tmpfs"
summary "start and quit, store on disk" "$work/start"
if [[ -n "$headless" ]]; then
    summary "driver game, headless-only build, disk" "$work/headless"
fi
if [[ -n "$reference" ]]; then
    summary "driver game, reference binary, disk" "$work/refdisk"
    summary "driver game, reference binary, tmpfs" "$work/reftmpfs"
fi
# The syncs of one game grouped by the driver lines printed before them: the game's start (its
# first scene load), its moves, the game over and the quit; and its commits. A commit is a write
# transaction: SQLite takes the journal's write lock, byte 120 of its shared-memory file, once
# for each.
trace_game() { # binary, label
    local dir
    dir="$(mktemp -d -p "$work")"
    strace -f -e trace=fsync,fdatasync,write,fcntl -o "$work/trace" "$1" --headless --seed 7 \
        --data-dir "$dir" --script "$script" >/dev/null || true
    awk -v label="$2" '/write\(1, "\{\\"placed/ { moves++ } /sync\(/ { syncs++; at[moves]++ }
         /F_SETLK, \{l_type=F_WRLCK, l_whence=SEEK_SET, l_start=120, l_len=1\}\) = 0/ { commits++ }
         END { printf "%ssync calls in one game: %d (", label, syncs;
               for (m in at) printf " %d after %d moves;", at[m], m; print " )";
               printf "%scommits in one game: %d\n", label, commits }' "$work/trace"
}
if command -v strace >/dev/null; then
    trace_game "$binary" ""
    if [[ -n "$reference" ]]; then
        trace_game "$reference" "reference binary: "
    fi
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
