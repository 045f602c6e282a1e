#!/usr/bin/env bash
# Builds the benchmarks optimised (build/bench) and runs one of them: bitmap_bench unless the first
# argument names another (editor_bench); the other arguments go to the benchmark program (for example
# --benchmark_filter=BlendRun).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=bitmap_bench
if [[ $# -gt 0 && "$1" == *_bench ]]; then
    program=$1
    shift
fi
"$top/scripts/install-deps.sh" build
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target "$program"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/$program" "$@"
