#!/usr/bin/env bash
# Builds the browser game, serves it on 127.0.0.1 and plays it in Debian's headless Chromium
# (tests/web/). Installs what is missing: chromium and emscripten from Debian, playwright-core
# from npm (no browser download).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

missing=()
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
command -v em++ >/dev/null 2>&1 || missing+=(emscripten)
command -v npm >/dev/null 2>&1 || missing+=(npm)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund)
fi

bash "$root/scripts/build-web.sh"

# A copy is served, so the test may put a "new build" in place of this one.
served="$(mktemp -d)"
cp -r "$root/web/." "$served/"
port="${BP_WEB_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')}"
python3 "$root/scripts/web/serve.py" "$port" "$served" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$served"' EXIT
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null; then
    break
  fi
  sleep 0.1
done

BP_WEB_URL="http://127.0.0.1:$port/" BP_WEB_ROOT="$served" node "$root/tests/web/web-game.test.mjs"
