#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window (headless without a
# display: pass --headless and driver commands on standard input).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" play >/dev/null
exec "$root/build/play/blockpuzzle" "$@"
