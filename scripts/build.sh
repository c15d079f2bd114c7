#!/usr/bin/env bash
# Configures and builds one build folder: build.sh DIR [extra cmake options...]
set -euo pipefail
dir="$1"
shift
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$(dirname "$0")/.." -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j "$jobs"
