#!/usr/bin/env bash
# Headless start-up (figures, not a pass/fail test): process start to the first `state`
# answer, peak resident memory, and the shared libraries mapped once it answers, beside a
# small C program answering one line (`head -n 1`) in the same run. Pinned to one core, fresh
# data folder each start; prints min and median.
#   bash bench/start_bench.sh [build/release/blockpuzzle] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${1:-$root/build/release/blockpuzzle}"
runs="${2:-15}"
cpu="${BENCH_CPU:-2}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$binary" "$runs" "$cpu" "$work" <<'PY'
import json, os, statistics, subprocess, sys, time

binary, runs, cpu, work = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

def start(command):
    """Milliseconds to the first answer line, peak RSS in MB, libraries mapped then."""
    begin = time.perf_counter()
    process = subprocess.Popen(["taskset", "-c", cpu] + command, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    process.stdin.write(b"state\n")
    process.stdin.flush()
    process.stdout.readline()
    answered = (time.perf_counter() - begin) * 1000
    with open(f"/proc/{process.pid}/maps") as maps:
        libraries = {line.split()[-1] for line in maps if ".so" in line.split()[-1]}
    try:
        process.stdin.write(b"quit\n")
        process.stdin.close()
    except BrokenPipeError:  # the reference ends after its one line
        pass
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0
    return answered, usage.ru_maxrss / 1024, len(libraries)

def summary(values):
    return {"min": round(min(values), 2), "median": round(statistics.median(values), 2)}

game = [start([binary, "--headless", "--seed", "1", "--data-dir", os.path.join(work, str(i))])
        for i in range(runs)]
reference = [start(["head", "-n", "1"]) for _ in range(runs)]
print(json.dumps({
    "startToFirstStateMs": summary([g[0] for g in game]),
    "peakRssMb": summary([g[1] for g in game]),
    "librariesMapped": game[0][2],
    "referenceHeadAnswersOneLineMs": summary([r[0] for r in reference]),
}, indent=2))
PY
