#!/usr/bin/env bash
# Drives the game's window with the real X pointer: run under Xvfb (CI:
#   xvfb-run -a -s "-screen 0 800x1000x24" bash tests/e2e/xdotool_test.sh BUILD/blockpuzzle).
# Picks up the first tray shape with xdotool, drops it on the board, and checks that the
# game scored and that a screenshot of the window changed.
set -euo pipefail
binary="$(realpath "${1:?usage: xdotool_test.sh PATH/TO/blockpuzzle}")"
work="$(mktemp -d)"
game_pid=""
cleanup() {
  exec 3>&- 2>/dev/null || true
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
mkfifo "$work/commands"
"$binary" --script "$work/commands" --seed 5 --data-dir "$work/data" >"$work/answers" 2>"$work/log" &
game_pid=$!
exec 3>"$work/commands"

# Sends a command that answers with one line and prints that line.
ask() {
  local before
  before=$(wc -l <"$work/answers")
  echo "$1" >&3
  for _ in $(seq 1 1200); do
    if [ "$(wc -l <"$work/answers")" -gt "$before" ]; then
      tail -n 1 "$work/answers"
      return 0
    fi
    sleep 0.05
  done
  echo "xdotool_test: no answer to '$1'" >&2
  cat "$work/log" >&2
  return 1
}
send() { echo "$1" >&3; }
# Steps the game a frame at a time until the Python expression over its state `s` holds; X
# events reach the window whenever the X server delivers them, so every wait is on the game's
# own state, never on time. Prints the state that satisfied it.
wait_for() {
  local now
  for _ in $(seq 1 1200); do
    now="$(ask state)"
    if python3 -c 'import json,sys; s=json.loads(sys.argv[1]); sys.exit(0 if ('"$1"') else 1)' "$now"; then
      printf '%s\n' "$now"
      return 0
    fi
    send "frames 1"
  done
  echo "xdotool_test: gave up waiting for $1: $now" >&2
  return 1
}

# Before its first frame the window shows the colour a frame without a camera is cleared to
# (engine/render/Camera.h: 0.08, 0.09, 0.13), filled by the X server, not what was under it.
first="$(ask state)"
python3 -c 'import json,sys; sys.exit(0 if json.loads(sys.argv[1])["frame"] == 0 else 1)' "$first" ||
  { echo "xdotool_test: a frame ran before the first command: $first" >&2; exit 1; }
window="$(xdotool search --sync --name '^Block Puzzle$' | head -n 1)"
python3 - "$window" <<'PY' || exit 1
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(ctypes.c_int)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
display = x11.XOpenDisplay(None)
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
# XImage: width, height, xoffset, format (ints), then the pixel data's address.
image = x11.XGetImage(display, int(sys.argv[1]), 100, 100, 1, 1, ALL_PLANES, ZPIXMAP)
data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
pixel = ctypes.cast(data, ctypes.POINTER(ctypes.c_uint32))[0] & 0xFFFFFF
if pixel != 0x141721:
    sys.exit("xdotool_test: before the first frame the window shows %06x, not 141721" % pixel)
PY

# Through the first run's consent question into the game, until a press would pick a shape up.
state="$(wait_for '"YesButton" in s["buttons"] or (s["scene"] == "Main" and s["ready"])')"
if python3 -c 'import json,sys; sys.exit(0 if "YesButton" in json.loads(sys.argv[1])["buttons"] else 1)' "$state"; then
  send "click YesButton"
fi
state="$(wait_for 's["scene"] == "Main" and s["ready"]')"

# World points to window points: the window is the logical screen, 1:1, y down.
mapping='
import json, sys
state = json.loads(sys.argv[1])
view = state["view"]
ppu = view["screen"][1] / (2 * view["orthographicSize"])
def window(x, y):
    return (round((x - view["camera"][0]) * ppu + view["screen"][0] / 2),
            round(view["screen"][1] / 2 - (y - view["camera"][1]) * ppu))
'
read -r press_x press_y < <(python3 -c "$mapping"'
print(*window(*state["tray"][0]["center"]))' "$state")

ask "screenshot $work/before.png" >/dev/null
xdotool mousemove --window "$window" "$press_x" "$press_y" mousedown 1
lifted="$(wait_for 's["dragging"] and not s["lifting"]')"
# Carry the lifted shape so that its first cell lands on the first board cell where the whole
# shape fits; the board snaps it from there.
read -r drop_x drop_y < <(python3 -c "$mapping"'
shape, geometry, size = state["tray"][0], state["geometry"], len(state["board"])
assert state["dragging"], "the press did not pick the shape up"
target = next((x, y) for y in range(size) for x in range(size)
              if all(0 <= x + cx < size and 0 <= y + cy < size for cx, cy in shape["cells"]))
goal = window(*[geometry["origin"][i] + geometry["pitch"] * target[i] for i in range(2)])
held = window(*shape["origin"])
press = (int(sys.argv[2]), int(sys.argv[3]))
print(press[0] + goal[0] - held[0], press[1] + goal[1] - held[1])' "$lifted" "$press_x" "$press_y")
# X delivers the moves and the release in order, and a frame applies the drag step before the
# release, so the drop lands where the last move put the shape whenever the events arrive.
for step in 1 2 3 4 5 6; do
  x=$((press_x + (drop_x - press_x) * step / 6))
  y=$((press_y + (drop_y - press_y) * step / 6))
  xdotool mousemove --window "$window" "$x" "$y"
  send "frames 1"
done
xdotool mouseup 1
after="$(wait_for 's["ready"] and (s["score"] or 0) > 0')"
ask "screenshot $work/after.png" >/dev/null

score="$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["score"] or 0)' "$after")"
if [ "$score" -le 0 ]; then
  echo "xdotool_test: the dropped shape did not score: $after" >&2
  exit 1
fi
if cmp -s "$work/before.png" "$work/after.png"; then
  echo "xdotool_test: the window looks the same after the drop" >&2
  exit 1
fi
echo "xdotool_test: passed (score $score)"
