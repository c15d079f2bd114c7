#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (preset "fuzz": clang, ASan, UBSan) and runs each for a
# bounded time, all at once, one job per target:
#   fuzz.sh [SECONDS] [TARGET...]     (default 30 s each; every target of fuzz/)
# Each target starts from its seeds (fuzz/corpus/TARGET) and its dictionary (fuzz/TARGET.dict)
# and keeps what it finds in build/fuzz/corpus/TARGET. A crash leaves its input in
# build/fuzz/crashes/ and fails the run. The summary line per target gives its executions.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

bash "$root/scripts/build.sh" fuzz >/dev/null
out="$root/build/fuzz"
mkdir -p "$out/crashes" "$out/logs"

declare -A maxLength=([DriverFuzz]=2048 [AssetFuzz]=4096 [OptionsFuzz]=256 [StoreFuzz]=1024)
# The driver target plays into an app that lives across inputs, so what an input covers depends
# on the inputs before it and the entropic schedule's rare-feature counts mean little there; it
# cost half the target's executions (a frequency update for each of some 30,000 features a run).
declare -A extraOptions=([DriverFuzz]="-entropic=0")
pids=()
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$out/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" \
    -max_len="${maxLength[$target]:-4096}" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/$target-" ${extraOptions[$target]:-} >"$out/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$target.log" | grep -o '[0-9]*$' || echo 0)"
  crashes=0
  if [ "$status" -ne 0 ]; then
    crashes=1
    failed=1
    grep -m1 -E 'ERROR|runtime error|broken:|deadly signal' "$out/logs/$target.log" || true
  fi
  echo "fuzz: $target ${runs:-0} executions, $crashes crashes (log: build/fuzz/logs/$target.log)"
done
exit "$failed"
