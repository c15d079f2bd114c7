#!/usr/bin/env bash
# Runs the engine and game benchmarks three times pinned to one core and prints, for every
# benchmark, the minimum and the median of the three runs (the benchmarks' references are in
# the same runs, so compare ratios, not absolute times, across machines). CPU time is printed
# beside wall time: on a shared machine the wall time of a pinned run includes the time the
# core ran other work.
#   bash bench/run_pinned.sh [BUILD_DIR] [CPU]    (default build/bench, Release; CPU 2)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/bench}")"
cpu="${2:-2}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBP_WINDOW=OFF -DBP_TESTS=OFF -DBP_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target EngineBench GameBench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2 3; do
    for bench in EngineBench GameBench; do
        (cd "$work" && taskset -c "$cpu" "$build/$bench" --benchmark_format=json >"$work/$bench.$run.json" 2>/dev/null)
    done
done
python3 - "$work" <<'PY'
import glob, json, statistics, sys
rows = {}
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        value = (b["real_time"], b["cpu_time"])
        counters = {k: v for k, v in b.items() if k.endswith(("_per_component", "_per_routine", "_per_object"))}
        rows.setdefault(name, []).append((value, b["time_unit"], counters))
print(f"{'benchmark':58} {'min':>12} {'median':>12} {'cpu min':>12} {'cpu median':>12}  per item (median)")
for name, runs in rows.items():
    times = sorted(r[0][0] for r in runs)
    cpu = sorted(r[0][1] for r in runs)
    unit = runs[0][1]
    extra = ""
    # The per-item counters are seconds per item (inverted rates): printed in nanoseconds.
    for key in runs[0][2]:
        extra += f" {key}={statistics.median(r[2][key] for r in runs) * 1e9:.2f}ns"
    print(f"{name:58} {times[0]:>10.3f}{unit:>2} {statistics.median(times):>10.3f}{unit:>2}"
          f" {cpu[0]:>10.3f}{unit:>2} {statistics.median(cpu):>10.3f}{unit:>2} {extra}")
PY
