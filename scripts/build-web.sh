#!/usr/bin/env bash
# Builds the browser game into web/ (index.html, blockpuzzle.js/.wasm/.data, the fonts, the web
# app's manifest, icons and service worker) with Debian's emscripten; installs it when missing.
# build-web.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
out="$root/web"

if ! command -v em++ >/dev/null 2>&1; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends emscripten cmake nlohmann-json3-dev python3
fi

# Optimised links run the optimiser under node, which needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc 2>/dev/null || echo 2)"
(cd "$root" && cmake --preset web -B "$build" >/dev/null)
cmake --build "$build" -j "$jobs"

# The app icons are drawn by the game's own piece art, with a small native build of the
# icon program.
icons="$root/build/icons"
cmake -S "$root" -B "$icons" -DCMAKE_BUILD_TYPE=Release -DBP_WINDOW=OFF -DBP_TESTS=OFF \
  -DBP_BENCH=OFF >/dev/null
cmake --build "$icons" -j "$jobs" --target blockpuzzle-icons >/dev/null

rm -rf "$out"
mkdir -p "$out/assets/fonts" "$out/icons"
cp "$root/scripts/web/index.html" "$root/scripts/web/manifest.webmanifest" "$out/"
# The game's own pages (the privacy page its settings point at) live beside index.html.
cp "$root/assets/privacy.html" "$out/privacy.html"
for file in blockpuzzle.js blockpuzzle.wasm blockpuzzle.data; do
  cp "$build/$file" "$out/$file"
done
cp "$root/assets/fonts/DejaVuSans.ttf" "$root/assets/fonts/DejaVuSans-Bold.ttf" "$root/assets/fonts/LICENSE" \
  "$out/assets/fonts/"
"$icons/blockpuzzle-icons" "$out/icons" 32 180 192 512

# The service worker keeps exactly this build: every file but itself, under a version that
# changes with any of them.
files="$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)"
version="$(cd "$out" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)"
list="$(echo "$files" | python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))')"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$root/scripts/web/sw.js" >"$out/sw.js"

code=$(( $(gzip -9c "$out/blockpuzzle.js" | wc -c) + $(gzip -9c "$out/blockpuzzle.wasm" | wc -c) ))
echo "build-web: $out ($(( code / 1024 )) KB of code gzipped; wasm $(( $(wc -c <"$out/blockpuzzle.wasm") / 1024 )) KB, js $(( $(wc -c <"$out/blockpuzzle.js") / 1024 )) KB)"
