#!/usr/bin/env bash
# Builds the browser game into web/ (index.html, blockpuzzle.js/.wasm, the fonts, the web
# app's manifest, icons and service worker) with Debian's emscripten; installs it when missing.
# build-web.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-web}"
out="$root/web"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! command -v em++ >/dev/null 2>&1; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends emscripten cmake nlohmann-json3-dev python3
fi
# The font subsetter (its own Python's brotli writes WOFF2); without it the page ships the full
# fonts.
if ! command -v pyftsubset >/dev/null 2>&1; then
  $SUDO apt-get install -y -qq --no-install-recommends fonttools python3-brotli >/dev/null ||
    echo "build-web: cannot install fonttools" >&2
fi

# Optimised links run the optimiser under node, which needs Debian's node modules.
export NODE_PATH=/usr/share/nodejs
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
(cd "$root" && cmake --preset web -B "$build" >/dev/null)
cmake --build "$build" -j "$jobs"

# The app icons are drawn by the game's own piece art, with a small native build of the
# icon program.
icons="$root/build/icons"
cmake -S "$root" -B "$icons" -DCMAKE_BUILD_TYPE=Release -DBP_WINDOW=OFF -DBP_TESTS=OFF \
  -DBP_BENCH=OFF >/dev/null
cmake --build "$icons" -j "$jobs" --target blockpuzzle-icons >/dev/null

rm -rf "$out"
fonts="$out/assets/fonts"
mkdir -p "$fonts" "$out/icons"
cp "$root/scripts/web/manifest.webmanifest" "$out/"
# The game's own pages (the privacy page its settings point at) live beside index.html.
cp "$root/assets/privacy.html" "$out/privacy.html"
for file in blockpuzzle.js blockpuzzle.wasm; do
  cp "$build/$file" "$out/$file"
done
cp "$root/assets/fonts/LICENSE" "$fonts/"
"$icons/blockpuzzle-icons" "$out/icons" 32 180 192 512

# The fonts cut down to the characters the game can write, as WOFF2.
subset() {
  command -v pyftsubset >/dev/null 2>&1 || return 1
  python3 "$root/scripts/web/page.py" glyphs "$root" >"$build/font-glyphs.txt"
  for face in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "$root/assets/fonts/$face.ttf" --text-file="$build/font-glyphs.txt" \
      --flavor=woff2 --layout-features=kern,liga --output-file="$fonts/$face.woff2" \
      2> >(grep -v 'FFTM NOT subset' >&2) || return 1
  done
}
if subset; then
  font_ext=woff2
  font_type=font/woff2
else
  echo "build-web: cannot subset the fonts (fonttools with brotli): the page ships the full fonts" >&2
  rm -f "$fonts"/*.woff2
  cp "$root/assets/fonts/DejaVuSans.ttf" "$root/assets/fonts/DejaVuSans-Bold.ttf" "$fonts/"
  font_ext=ttf
  font_type=font/ttf
fi
python3 "$root/scripts/web/page.py" fill "$root/scripts/web/index.html" "$out" "$font_ext" \
  "$font_type" >"$out/index.html"

# The service worker keeps exactly this build: every file but itself, under a version that
# changes with any of them.
files="$(cd "$out" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)"
version="$(cd "$out" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)"
list="$(echo "$files" | python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))')"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$root/scripts/web/sw.js" >"$out/sw.js"

gz() { gzip -9c "$1" | wc -c; }
code=$(( $(gz "$out/blockpuzzle.js") + $(gz "$out/blockpuzzle.wasm") ))
first=$(( code + $(gz "$out/index.html") \
  + $(gz "$fonts/DejaVuSans.$font_ext") + $(gz "$fonts/DejaVuSans-Bold.$font_ext") ))
echo "build-web: $out ($(( code / 1024 )) KB of code gzipped; wasm $(( $(wc -c <"$out/blockpuzzle.wasm") / 1024 )) KB, js $(( $(wc -c <"$out/blockpuzzle.js") / 1024 )) KB; first visit $(( first / 1024 )) KB gzipped)"
