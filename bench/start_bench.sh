#!/usr/bin/env bash
# Headless start-up (figures, not a pass/fail test), beside a small C program answering one
# line (`head -n 1`) in the same run, all pinned to one core, the cases' starts interleaved:
#   - process start to the first `state` answer with a fresh data folder, and with the store a
#     whole game left behind (a returning player);
#   - peak resident memory (the process's own high-water mark, VmHWM) once it has answered, and
#     after the whole driver game (bench/driver_game.txt);
#   - the shared libraries mapped once it answers;
#   - with BENCH_REFERENCE_BINARY set (an earlier build, say), that binary's start to the first
#     answer with a fresh data folder and its peak memory then, its starts interleaved.
# The memory is read from /proc rather than from wait4: a child's ru_maxrss also counts the
# pages of the Python process it was forked from. Prints min and median.
#   bash bench/start_bench.sh [build/release/blockpuzzle] [runs]
set -euo pipefail
source "$(dirname "$0")/headless_common.sh"

python3 - "$binary" "$runs" "$cpu" "$work" "$root/bench/driver_game.txt" "${BENCH_REFERENCE_BINARY:-}" <<'PY'
import json, os, statistics, subprocess, sys, time

binary, runs, cpu, work, game_script = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
reference_binary = sys.argv[6]
game = [line for line in open(game_script).read().splitlines()
        if line.strip() and not line.startswith("#") and line.strip() != "quit"]

def high_water_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0

def start(command, then=None):
    """Milliseconds to the first answer line, peak RSS in MB then, libraries mapped then, and
    the peak RSS after the `then` commands and one more `state` (None without them)."""
    begin = time.perf_counter()
    process = subprocess.Popen(["taskset", "-c", cpu] + command, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    process.stdin.write(b"state\n")
    process.stdin.flush()
    process.stdout.readline()
    answered = (time.perf_counter() - begin) * 1000
    peak = high_water_mb(process.pid)
    with open(f"/proc/{process.pid}/maps") as maps:
        libraries = {line.split()[-1] for line in maps if ".so" in line.split()[-1]}
    after = None
    if then:
        process.stdin.write(("\n".join(then) + "\nstate\n").encode())
        process.stdin.flush()
        while not process.stdout.readline().startswith(b'{"scene"'):
            pass
        after = high_water_mb(process.pid)
    try:
        process.stdin.write(b"quit\n")
        process.stdin.close()
    except BrokenPipeError:  # the reference ends after its one line
        pass
    process.wait()
    return answered, peak, len(libraries), after

def game_command(folder, program=binary):
    return [program, "--headless", "--seed", "1", "--data-dir", folder]

def summary(values):
    return {"min": round(min(values), 2), "median": round(statistics.median(values), 2)}

# A store as a finished game leaves it, copied anew for each start.
kept = os.path.join(work, "kept")
start(game_command(kept), game)
fresh, returning, reference, earlier = [], [], [], []
for i in range(runs):
    fresh.append(start(game_command(os.path.join(work, f"fresh{i}")), game if i == 0 else None))
    folder = os.path.join(work, f"returning{i}")
    subprocess.run(["cp", "-r", kept, folder], check=True)
    returning.append(start(game_command(folder)))
    reference.append(start(["head", "-n", "1"]))
    if reference_binary:
        earlier.append(start(game_command(os.path.join(work, f"earlier{i}"), reference_binary)))
figures = {
    "startToFirstStateMs": summary([g[0] for g in fresh]),
    "startToFirstStateKeptStoreMs": summary([g[0] for g in returning]),
    "peakRssMb": summary([g[1] for g in fresh]),
    "peakRssAfterGameMb": round(fresh[0][3], 2),
    "librariesMapped": fresh[0][2],
    "referenceHeadAnswersOneLineMs": summary([r[0] for r in reference]),
}
if earlier:
    figures["referenceBinaryStartToFirstStateMs"] = summary([g[0] for g in earlier])
    figures["referenceBinaryPeakRssMb"] = summary([g[1] for g in earlier])
print(json.dumps(figures, indent=2))
PY
