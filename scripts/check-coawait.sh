#!/usr/bin/env bash
# g++ 12 destroys the temporaries of a co_await expression twice (a lambda's captures, a
# std::function, a vector of routines...). Routines therefore await only names and trivial
# awaitables: build the nested routine into a local first, then `co_await local;`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
allowed='co_await (NextFrame\{\}|EndOfFrame\{\}|WaitSeconds\{[A-Za-z0-9_.:>() *+-]*\}|std::move\([A-Za-z_][A-Za-z0-9_.>-]*\)|[A-Za-z_][A-Za-z0-9_.>-]*|(WaitUntil|WaitFor)\{([A-Za-z_][A-Za-z0-9_]*|std::move\([A-Za-z_][A-Za-z0-9_]*\))\})\s*;'
bad=$(grep -rnE 'co_await' "$root/src" "$root/tests" --include='*.cpp' --include='*.h' \
      | grep -vE "$allowed" | grep -vE 'operator co_await' | grep -vE ':[0-9]+:\s*//' || true)
if [ -n "$bad" ]; then
  echo "co_await with temporaries (await a named local instead):"
  echo "$bad"
  exit 1
fi
