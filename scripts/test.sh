#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once as shipped (the strict
# preset: the release build with extra warnings) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. The test presets set the SDL drivers and sanitizer options.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/check-coawait.sh"
echo "== clang-format"
(cd "$root" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)

echo "== build and test"
bash "$root/scripts/build.sh" strict
(cd "$root" && ctest --preset strict -j "$jobs")

echo "== build and test under sanitizers"
bash "$root/scripts/build.sh" sanitize
(cd "$root" && ctest --preset sanitize -j "$jobs")

if [ -f "$root/tests/e2e/xdotool_test.sh" ]; then
  echo "== real pointer under Xvfb"
  xvfb-run -a -s "-screen 0 800x1000x24" bash "$root/tests/e2e/xdotool_test.sh" "$root/build/strict/blockpuzzle"
fi
if [ -f "$root/tests/e2e/xdotool_keys_test.sh" ]; then
  echo "== a whole game on the real keyboard under Xvfb"
  xvfb-run -a -s "-screen 0 800x1000x24" bash "$root/tests/e2e/xdotool_keys_test.sh" "$root/build/strict/blockpuzzle"
fi
echo "== Debian package: lintian, AppStream, desktop entry, the installed game"
bash "$root/scripts/check-package.sh" "$root/build/strict"
echo "== browser build in headless Chromium"
bash "$root/scripts/test-web.sh"

echo "== fuzzing, ${BP_FUZZ_SECONDS:-20} s per target"
bash "$root/scripts/fuzz.sh" "${BP_FUZZ_SECONDS:-20}"

