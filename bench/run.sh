#!/usr/bin/env bash
# Builds the benchmarks optimised (build/bench) and runs one of them: bitmap_bench unless the first
# argument names another (editor_bench); the other arguments go to the benchmark program (for example
# --benchmark_filter=BlendRun).
#
# "./bench/run.sh all" runs every benchmark one after the other, each under a heading, for the tables
# of bench/README.md (about half an hour on a loaded machine). The instruction counts run under
# valgrind, installed with the benchmarks' other packages. The output is also kept in build/bench/all.log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=bitmap_bench
if [[ $# -gt 0 && ( "$1" == *_bench || "$1" == all ) ]]; then
    program=$1
    shift
fi
"$top/scripts/install-deps.sh" bench
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=ON >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

if [[ "$program" != all ]]; then
    cmake --build "$build" --target "$program"
    "$build/bench/$program" "$@"
    exit
fi

cmake --build "$build"
runs=(
    "scale_bench --instructions"
    "scale_bench"
    "project_bench --benchmark_filter=BM_NewIDs"
    "editor_bench"
    "clipboard_bench"
    "chooser_bench"
    "property_editor_bench"
    "richtext_bench --shapes --instructions"
    "richtext_bench --shapes"
    "richtext_bench"
    "export_bench"
    "action_editor_bench"
    "texteditor_bench"
    "bitmap_bench"
)
{
    echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) processors, load average $(cut -d' ' -f1 /proc/loadavg)"
    for run in "${runs[@]}"; do
        read -r -a words <<<"$run"
        echo
        echo "==== $run"
        "$build/bench/${words[0]}" "${words[@]:1}"
    done
} 2>&1 | tee "$build/all.log"
