#!/usr/bin/env bash
# Configures and builds one preset of CMakePresets.json into build/PRESET:
#   build.sh PRESET [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
preset="$1"
shift
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
