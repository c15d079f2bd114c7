#!/usr/bin/env bash
# Builds the browser game and serves it on this machine only: serve-web.sh [PORT] (default 8080),
# then open http://127.0.0.1:PORT/ in a browser.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port="${1:-8080}"
bash "$root/scripts/build-web.sh"
echo "serve-web: http://127.0.0.1:$port/ (Ctrl-C ends)"
exec python3 "$root/scripts/web/serve.py" "$port" "$root/web"
