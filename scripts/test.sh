#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: once as shipped and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/scripts/check-coawait.sh"
echo "== clang-format"
(cd "$root" && git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)

echo "== build and test"
bash "$root/scripts/build.sh" "$root/build/release" -DBP_TESTS=ON -DBP_BENCH=ON
(cd "$root/build/release" && ctest --output-on-failure -j "$jobs")

echo "== build and test under sanitizers"
bash "$root/scripts/build.sh" "$root/build/sanitize" -DBP_SANITIZE=ON -DBP_TESTS=ON -DBP_BENCH=OFF
(cd "$root/build/sanitize" && ctest --output-on-failure -j "$jobs")

if [ -f "$root/tests/e2e/xdotool_test.sh" ]; then
  echo "== real pointer under Xvfb"
  xvfb-run -a -s "-screen 0 800x1000x24" bash "$root/tests/e2e/xdotool_test.sh" "$root/build/release/blockpuzzle"
fi
echo "== browser build in headless Chromium"
bash "$root/scripts/test-web.sh"

