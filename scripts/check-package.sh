#!/usr/bin/env bash
# Checks a build folder's install and its Debian package as a user's machine would see them:
# `cmake --install` into a scratch prefix holds every file the desktop needs, and the program
# installed there says the project's version, finds its assets and plays; `cpack -G DEB` packs
# it, and lintian and the AppStream and desktop-entry validators report no errors. Lintian's
# warnings and notes are printed, and only errors fail. check-package.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$build/package"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || fail "$build has no project version in its CMake cache"

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in games/blockpuzzle share/applications/org.blockpuzzle.game.desktop \
  share/metainfo/org.blockpuzzle.game.metainfo.xml share/man/man6/blockpuzzle.6.gz \
  share/doc/blockpuzzle/copyright share/blockpuzzle/assets/ShapeTable.json \
  share/blockpuzzle/assets/fonts/DejaVuSans.ttf share/blockpuzzle/assets/privacy.html \
  share/icons/hicolor/48x48/apps/org.blockpuzzle.game.png \
  share/icons/hicolor/512x512/apps/org.blockpuzzle.game.png; do
  [ -e "$prefix/$file" ] || fail "the install into a prefix has no $file"
done
# A build with the window ships the window program beside the game, which starts it.
if grep -q '^BP_WINDOW:BOOL=ON' "$build/CMakeCache.txt"; then
  [ -x "$prefix/games/blockpuzzle-window" ] ||
    fail "the install into a prefix has no games/blockpuzzle-window beside games/blockpuzzle"
fi
# The desktop entry starts the program installed in this prefix.
program="$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.blockpuzzle.game.desktop")"
[ "$program" = "$prefix/games/blockpuzzle" ] ||
  fail "the installed desktop entry starts '$program', not $prefix/games/blockpuzzle"
said="$("$program" --version)"
[ "$said" = "blockpuzzle $version" ] || fail "--version says '$said', not 'blockpuzzle $version'"

# The installed program plays with its installed assets only: run from another folder, with no
# build tree beside it, through the first run's consent question, until a drop scores.
(cd "$scratch" && python3 - "$program" "$scratch/data" <<'EOF'
import json, subprocess, sys

game = subprocess.Popen([sys.argv[1], "--headless", "--seed", "7", "--data-dir", sys.argv[2]],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def ask(line):
    game.stdin.write(line + "\n")
    game.stdin.flush()
    return json.loads(game.stdout.readline())

def wait_for(test, what):
    for _ in range(3000):
        state = ask("state")
        if test(state):
            return state
        # Frames answer nothing.
        game.stdin.write("frames 1\n")
    sys.exit(f"check-package: the installed game never reached {what}: {state}")

state = wait_for(lambda s: "YesButton" in s["buttons"] or (s["scene"] == "Main" and s["ready"]),
                 "the game")
if "YesButton" in state["buttons"]:
    game.stdin.write("click YesButton\n")
state = wait_for(lambda s: s["scene"] == "Main" and s["ready"], "a game ready to play")
size = len(state["board"])
shape = state["tray"][0]
x, y = next((x, y) for y in range(size) for x in range(size)
            if all(0 <= x + cx < size and 0 <= y + cy < size for cx, cy in shape["cells"]))
placed = ask(f"place 0 {x} {y}")
score = ask("state")["score"]
game.stdin.write("quit\n")
game.stdin.close()
if game.wait() != 0 or not placed.get("placed") or not score:
    sys.exit(f"check-package: the installed game did not score a drop: {placed}, score {score}")
EOF
)
# In a window (SDL's dummy driver) it opens its installed fonts too.
printf 'frames 5\nquit\n' >"$scratch/frames.txt"
window="$(cd "$scratch" && SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  "$program" --data-dir "$scratch/data" --script "$scratch/frames.txt" 2>&1)" ||
  fail "the installed window did not run: $window"
if grep -qi "cannot open\|\[assets\]\|\[font" <<<"$window"; then
  fail "the installed window misses a file: $window"
fi
appstreamcli validate --no-net --explain "$prefix/share/metainfo/org.blockpuzzle.game.metainfo.xml"
desktop-file-validate "$prefix/share/applications/org.blockpuzzle.game.desktop"

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls "$out"/*.deb)"
echo "check-package: $deb"
lintian --fail-on error --display-info "$deb"
# The packaged desktop entry starts the packaged program.
unpacked="$scratch/unpacked"
dpkg-deb -x "$deb" "$unpacked"
command="$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/org.blockpuzzle.game.desktop")"
[ "$command" = /usr/games/blockpuzzle ] ||
  fail "the packaged desktop entry starts '$command', not /usr/games/blockpuzzle"
said="$("$unpacked$command" --version)"
[ "$said" = "blockpuzzle $version" ] || fail "the packaged program says '$said'"
echo "check-package: blockpuzzle $version installs into a prefix and plays there; the package passes lintian and the validators"
