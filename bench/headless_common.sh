# Sourced by the headless benchmarks (start_bench.sh, store_bench.sh): reads their common
# arguments [BINARY] [RUNS] and sets
#   root    the repository
#   binary  the headless program (default build/release/blockpuzzle), checked to run
#   runs    starts of each case (default 15)
#   cpu     the core every run is pinned to (BENCH_CPU, default 2)
#   work    a scratch folder, removed on exit with every folder given to bench_scratch
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$(realpath -m "${1:-$root/build/release/blockpuzzle}")"
runs="${2:-15}"
cpu="${BENCH_CPU:-2}"
if [[ ! -x "$binary" ]]; then
    echo "no program at $binary: build it first (see README.md), or name it" >&2
    exit 2
fi
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "RUNS must be a positive whole number, not '$runs'" >&2
    exit 2
fi
bench_folders=()
bench_cleanup() {
    if ((${#bench_folders[@]})); then
        rm -rf "${bench_folders[@]}"
    fi
}
trap bench_cleanup EXIT
# bench_scratch NAME [PARENT]: a scratch folder (inside PARENT when given) into the variable
# NAME, removed on exit.
bench_scratch() {
    local dir
    dir="$(mktemp -d ${2:+-p "$2"})"
    bench_folders+=("$dir")
    printf -v "$1" '%s' "$dir"
}
bench_scratch work
