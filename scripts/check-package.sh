#!/usr/bin/env bash
# Packs a build folder as a Debian package and checks it as a user's machine would see it:
# lintian and the AppStream and desktop-entry validators report no errors, and the unpacked
# program finds its installed assets, says its version and plays. check-package.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$build/package"

rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls "$out"/*.deb)"
echo "check-package: $deb"

# Warnings are shown; only errors fail.
lintian --fail-on error --info --display-info "$deb"
appstreamcli validate --no-net --explain "$build/packaging/org.blockpuzzle.game.metainfo.xml"
desktop-file-validate "$root/packaging/org.blockpuzzle.game.desktop"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
version="$("$unpacked/usr/games/blockpuzzle" --version)"
expected="blockpuzzle $(sed -n 's/^project(blockpuzzle VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [ "$version" != "$expected" ]; then
  echo "check-package: --version says '$version', not '$expected'"
  exit 1
fi
# The desktop entry's command is the installed program.
command="$(sed -n 's/^Exec=//p' "$unpacked/usr/share/applications/org.blockpuzzle.game.desktop")"
if [ ! -x "$unpacked/usr/games/$command" ]; then
  echo "check-package: the desktop entry starts '$command', which the package does not hold"
  exit 1
fi
answer="$(printf 'frames 30\nstate\n' | "$unpacked/usr/games/$command" --headless --seed 1 \
  --data-dir "$unpacked/data")"
if ! grep -q '"scene":"Splash"\|"scene":"Main"' <<<"$answer"; then
  echo "check-package: the installed game did not start: $answer"
  exit 1
fi
# In a window (SDL's dummy driver) it finds its fonts too.
printf 'frames 5\nquit\n' >"$unpacked/frames.txt"
window="$(SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
  "$unpacked/usr/games/$command" --data-dir "$unpacked/data" --script "$unpacked/frames.txt" 2>&1)"
if grep -q "cannot open" <<<"$window"; then
  echo "check-package: the installed window misses a file: $window"
  exit 1
fi
echo "check-package: $version installs, starts from its desktop entry's command and plays"
