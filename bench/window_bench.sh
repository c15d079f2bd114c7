#!/usr/bin/env bash
# Window benchmark (figures, not a pass/fail test): start-up to the first presented frame,
# frame CPU time while shapes are dragged and lines clear, peak resident memory and the size
# of the stripped binary, beside a bare SDL loop drawing as many sprites as the game's busiest
# frame and starting up the same way. 540 × 960, dummy audio. Under X (xvfb-run) the game
# picks its renderer as it does for a player; without a display the dummy video driver and the
# software renderer stand in.
#   bash bench/window_bench.sh [BUILD_DIR] [BINARY]   (default build/window-bench, Release; BINARY:
#   measure that game binary instead of BUILD_DIR's, e.g. a build from before a change)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/window-bench}"
if [ -n "${DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"
else
    export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBP_WINDOW=ON -DBP_TESTS=OFF -DBP_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target blockpuzzle bare_sdl_loop >/dev/null
binary="${2:-$build/blockpuzzle}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$binary" "$build/bare_sdl_loop" "$work" <<'PY'
import json, os, statistics, subprocess, sys, time

binary, bare, work = sys.argv[1:4]
START_RUNS = 9

def start_up():
    """Milliseconds from before exec to the first presented frame, and the renderer chosen."""
    data = os.path.join(work, "start-data")
    begin = time.time() * 1000
    out = subprocess.run([binary, "--script", "/dev/stdin", "--data-dir", data, "--seed", "1"],
                         input="frames 1\nperf\n", capture_output=True, text=True, check=True).stdout
    perf = json.loads(out.strip().splitlines()[-1])
    return perf["firstFrameUnixMs"] - begin, perf["renderer"]

def bare_env(renderer):
    """The bare loop draws with the renderer the game chose, the same way."""
    env = dict(os.environ, SDL_RENDER_DRIVER=renderer)
    if renderer == "software":
        env["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
    return env

def bare_start_up_ms(renderer):
    begin = time.time() * 1000
    out = subprocess.run([bare, "1", "0", "1"], capture_output=True, text=True, check=True,
                         env=bare_env(renderer)).stdout
    return json.loads(out.strip().splitlines()[-1])["firstPresentUnixMs"] - begin

def min_median(values):
    return {"min": round(min(values), 1), "median": round(statistics.median(values), 1)}

class Game:
    def __init__(self):
        self.process = subprocess.Popen([binary, "--script", "/dev/stdin", "--seed", "3",
                                         "--data-dir", os.path.join(work, "drag-data")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
    def ask(self, line):
        self.send(line)
        return json.loads(self.process.stdout.readline())
    def close(self):
        self.send("quit")
        self.process.wait()

def fits(board, cells, x, y):
    size = len(board)
    for cx, cy in cells:
        px, py = x + cx, y + cy
        if not (0 <= px < size and 0 <= py < size) or board[py][px]:
            return False
    return True

def completed(board, cells, x, y):
    size = len(board)
    grid = [row[:] for row in board]
    for cx, cy in cells:
        grid[y + cy][x + cx] = True
    rows = sum(all(grid[r]) for r in range(size))
    columns = sum(all(grid[r][c] for r in range(size)) for c in range(size))
    return rows + columns

def best_move(state):
    size = len(state["board"])
    board = [[state["board"][size - 1 - y][x] != "." for x in range(size)] for y in range(size)]
    best = None
    for entry in state["tray"]:
        if not entry:
            continue
        for y in range(size):
            for x in range(size):
                if fits(board, entry["cells"], x, y):
                    # Lines first, then keep the pieces low and to the left.
                    key = (completed(board, entry["cells"], x, y), -y, -x)
                    if best is None or key > best[0]:
                        best = (key, entry["slot"], x, y)
    return best

# The game's starts and the bare loop's alternate, a moment apart (a process just ended still
# costs the next one), so both meet the same machine.
_, chosen = start_up()
starts, bare_starts = [], []
for _ in range(START_RUNS):
    time.sleep(0.3)
    starts.append(start_up()[0])
    time.sleep(0.3)
    bare_starts.append(bare_start_up_ms(chosen))
game = Game()
game.send("frames 30")
state = game.ask("state")
if state["scene"] != "Main":
    game.send("click YesButton")
for _ in range(40):
    if state["scene"] == "Main" and state["tray"] and state["panels"].get("GamePlayPanel") == "Show":
        break
    game.send("frames 15")
    state = game.ask("state")
game.send("settle")
game.ask("perf")  # start-up frames (first texture uploads) are not part of the drag figures
lines = 0
moves = 0
while lines < 6 and moves < 60:
    state = game.ask("state")
    if state.get("over"):
        break
    move = best_move(state)
    if not move:
        break
    before = state["score"]
    game.ask(f"place {move[1]} {move[2]} {move[3]}")
    game.send("settle")
    after = game.ask("state")["score"]
    pieces = len(next(e for e in state["tray"] if e and e["slot"] == move[1])["cells"])
    lines += max(0, (after - before - pieces) // len(state["board"]))
    moves += 1
perf = game.ask("perf")
game.close()

sprites = max(1, perf["peakDrawn"])
particles = perf.get("peakParticles", 0)
bare_out = subprocess.run([bare, str(sprites), str(particles), "900"], capture_output=True, text=True, check=True,
                          env=bare_env(perf["renderer"])).stdout
bare_perf = json.loads(bare_out.strip().splitlines()[-1])
stripped = os.path.join(work, "blockpuzzle.stripped")
# `blockpuzzle` hands the window over to the program beside it, which holds the window code.
window_program = os.path.join(os.path.dirname(binary), "blockpuzzle-window")
subprocess.run(["strip", "-o", stripped, window_program if os.path.exists(window_program) else binary], check=True)

print(json.dumps({
    "startToFirstFrameMs": dict(min_median(starts), runs=len(starts)),
    "bareSdlStartToFirstFrameMs": min_median(bare_starts),
    "drag": {"moves": moves, "linesCleared": lines, "frames": perf["frames"],
             "p50Ms": round(perf["p50Ms"], 3), "p99Ms": round(perf["p99Ms"], 3), "maxMs": round(perf["maxMs"], 3),
             "peakSprites": perf["peakDrawn"], "peakParticles": particles, "renderer": perf["renderer"]},
    "bareSdlLoop": {"sprites": sprites, "particles": particles, "p50Ms": bare_perf["p50Ms"], "p99Ms": bare_perf["p99Ms"]},
    "p99Ratio": round(perf["p99Ms"] / bare_perf["p99Ms"], 2) if bare_perf["p99Ms"] > 0 else None,
    "peakRssMb": round(perf["peakRssKb"] / 1024, 1),
    "strippedBinaryMb": round(os.path.getsize(stripped) / 1024 / 1024, 2),
}, indent=2))
PY
