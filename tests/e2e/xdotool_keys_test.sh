#!/usr/bin/env bash
# Plays a whole game in the game's window with the real X keyboard alone: run under Xvfb (CI:
#   xvfb-run -a -s "-screen 0 800x1000x24" bash tests/e2e/xdotool_keys_test.sh BUILD/blockpuzzle).
# The moves are first found by dragging in a headless run of the same seed; the window then
# switches the colour symbols on in the pause panel and makes each move with xdotool key (a
# digit, arrows, Return), and must score exactly as the drags did, move by move, until the game
# is over. Optional second argument: a folder for the
# screenshots taken on the way.
set -euo pipefail
binary="$(realpath "${1:?usage: xdotool_keys_test.sh PATH/TO/blockpuzzle [SHOTS]}")"
shots="${2:-}"
exec python3 - "$binary" "$shots" <<'PY'
import atexit, json, os, shutil, subprocess, sys, tempfile

binary, shots = sys.argv[1], sys.argv[2]
SEED = "5"
MAX_STEPS = 1200
work = tempfile.mkdtemp(prefix="bp-keys-")
games = []


def cleanup():
    for game in games:
        if game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
    shutil.rmtree(work, ignore_errors=True)


atexit.register(cleanup)


def fail(message):
    print("xdotool_keys_test: " + message, file=sys.stderr)
    sys.exit(1)


class Game:
    """The game run with --script from a pipe; every command is answered with a state."""

    def __init__(self, name, extra, env):
        self.fifo = os.path.join(work, name + ".commands")
        os.mkfifo(self.fifo)
        self.proc = subprocess.Popen([binary, *extra, "--script", self.fifo, "--seed", SEED,
                                      "--data-dir", os.path.join(work, name + ".data")],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=env)
        games.append(self)
        self.commands = open(self.fifo, "w")

    def send(self, command):
        """Sends a command and a state; answers the command's own lines and the state."""
        self.commands.write(command + "\nstate\n")
        self.commands.flush()
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                fail("the game ended while answering '%s'" % command)
            answer = json.loads(line)
            if "scene" in answer and "frame" in answer:
                return lines, answer
            lines.append(answer)

    def state(self):
        return self.send("frames 0")[1]

    def wait(self, done, what):
        state = self.state()
        for _ in range(MAX_STEPS):
            if done(state):
                return state
            state = self.send("frames 1")[1]
        fail("gave up waiting for %s: %s" % (what, json.dumps(state)[:600]))

    def close(self):
        self.commands.write("quit\n")
        self.commands.close()
        self.proc.wait(timeout=30)


def listed(state, field, name):
    return name in (state.get(field) or [])


def playing(state):
    return state["scene"] == "Main" and state["ready"]


def first_fit(state):
    board, size = state["board"], len(state["board"])
    empty = lambda x, y: 0 <= x < size and 0 <= y < size and board[size - 1 - y][x] == "."
    for shape in state["tray"]:
        if shape is None:
            continue
        for y in range(size):
            for x in range(size):
                if all(empty(x + cx, y + cy) for cx, cy in shape["cells"]):
                    return shape["slot"], x, y
    return None


# The moves and what each left behind, made by dragging.
headless = dict(os.environ)
drag = Game("drag", ["--headless"], headless)
state = drag.wait(lambda s: playing(s) or listed(s, "buttons", "YesButton"), "the game")
if listed(state, "buttons", "YesButton"):
    drag.send("click YesButton")
state = drag.wait(playing, "the game")
moves, dragged = [], []
while not state["over"]:
    move = first_fit(state)
    if move is None:
        fail("no shape fits but the game is not over")
    moves.append(move)
    state = drag.send("place %d %d %d" % move)[1]
    dragged.append(state)
drag.close()
if len(moves) < 6:
    fail("the dragged game was too short: %d moves" % len(moves))

window_env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_RENDER_DRIVER="software",
                  SDL_AUDIODRIVER="dummy")
game = Game("keys", [], window_env)
# The game answers once its window is open for good (SDL may make the window again for its
# renderer); a window searched for before that can be gone when it is looked at.
game.state()
window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Block Puzzle$"],
                        capture_output=True, text=True, check=True).stdout.split()[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


def key(name, done, what):
    """Presses a key on the real X keyboard and steps the game until it shows the effect."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
    return game.wait(done, what)


def press_with_keys(button, pressed=None, shot=None):
    """Tabs the focus onto the button and presses it with Return; `pressed` tells when the
    press has shown (by default: the focus or the button has gone)."""
    state = game.state()
    for _ in range(10):
        if state["focus"] == button:
            break
        state = key("Tab", lambda s, f=state["focus"]: s["focus"] != f or s["focus"] == button,
                    "the focus to move")
    if state["focus"] != button:
        fail("the focus never reached %s: %s" % (button, state["focus"]))
    if shot:
        shoot(shot)
    if pressed is None:
        pressed = lambda s: s["focus"] != button or not listed(s, "buttons", button)
    return key("Return", pressed, "%s to be pressed" % button)


def shoot(name):
    if shots:
        game.send("screenshot " + os.path.join(shots, name))


state = game.wait(lambda s: playing(s) or listed(s, "buttons", "YesButton"), "the game")
if listed(state, "buttons", "YesButton"):
    press_with_keys("YesButton", shot="window-question-focus.png")
state = game.wait(playing, "the game")
# The colour symbols go on through the pause panel, with the keys; they change nothing of the
# game, so the moves must still score as the drags did without them.
key("Escape", lambda s: s["panels"].get("MorePanel") == "Show", "the pause panel")
press_with_keys("MoreSymbolsSwitch", lambda s: s["store"].get("COLOR_SYMBOLS") == 1,
                "window-pause-focus.png")
state = key("Escape", playing, "the pause panel to close")
shot_clear = True
for index, (slot, x, y) in enumerate(moves):
    state = key(str(slot + 1), lambda s: (s["keyboard"] or {}).get("slot") == slot,
                "slot %d to be selected" % slot)
    while state["keyboard"]["cell"] != [x, y]:
        cx, cy = state["keyboard"]["cell"]
        name = "Right" if cx < x else "Left" if cx > x else "Up" if cy < y else "Down"
        state = key(name, lambda s, c=[cx, cy]: s["keyboard"]["cell"] != c, "the aim to move")
    game.wait(lambda s: not s["lifting"] and s["keyboard"]["fits"], "the lift and the preview")
    if index == 2:
        shoot("window-keys-aiming.png")
    # The first drop that clears lines shows the cue of what it will clear while aimed.
    empty = lambda s: sum(row.count(".") for row in s["board"])
    if shot_clear and empty(dragged[index]) > empty(state) - len(state["tray"][slot]["cells"]):
        shoot("window-keys-will-clear.png")
        shot_clear = False
    state = key("Return", lambda s: s["ready"] or s["over"], "the drop to land")
    for field in ("board", "score", "tray"):
        if state[field] != dragged[index][field]:
            fail("move %d (%d %d %d): %s %s, dragging gave %s" %
                 (index, slot, x, y, field, state[field], dragged[index][field]))
if not state["over"] or state["score"] != dragged[-1]["score"]:
    fail("the keyboard game did not end as the dragged one: %s" % json.dumps(state)[:400])

# The game-over panel answers the keys too (an ad first, when one is shown).
state = game.wait(lambda s: s["panels"].get("GameOverPanel") == "Show"
                  or listed(s, "buttons", "AdSkipButton"), "the game-over panel")
if listed(state, "buttons", "AdSkipButton"):
    press_with_keys("AdSkipButton")
game.wait(lambda s: s["panels"].get("GameOverPanel") == "Show"
          and not listed(s, "buttons", "AdSkipButton"), "the game-over panel")
press_with_keys("GameOverRestartButton", shot="window-game-over-focus.png")
state = game.wait(playing, "the next game")
if state["score"] != 0:
    fail("restarting did not start a new game: %s" % json.dumps(state)[:400])
game.close()
print("xdotool_keys_test: passed (%d moves, score %d)" % (len(moves), dragged[-1]["score"]))
PY
