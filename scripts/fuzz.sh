#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for a bounded time (default 60
# seconds): the page XML fuzzer seeded with the page XML fixtures, the rich-text fuzzer seeded with
# the rich-text fixtures (tables with merged and nested cells, pictures, much of each kind, texts
# just within and just past the limits of what a laid-out text may make, a very long font name), the
# paste fuzzer seeded with the clipboard fixtures (a byte of choices, then the data), the editing
# fuzzer seeded with the command files of tests/data/editing and the library fuzzer seeded with the
# library files of tests/data/library. A crash, or an input that takes longer than its target
# allows, leaves its input in build/fuzz/artifacts/ (named after the target) and fails the run; such
# an input becomes a fixture test.
# ./scripts/fuzz.sh [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_pagexml fuzz_richtext fuzz_paste fuzz_editing fuzz_library

# Seeds: Folder, the file pattern, the target's name.
seed() {
    local folder=$1 pattern=$2 name=$3 n=0
    rm -rf "$build/seeds/$name"
    mkdir -p "$build/seeds/$name" "$build/corpus/$name" "$build/artifacts"
    while IFS= read -r -d '' file; do
        n=$((n + 1))
        cp "$file" "$build/seeds/$name/seed$n"
    done < <(find "$folder" -name "$pattern" -print0 | sort -z)
}
seed "$top/tests/data/pagexml" '*.xml' pagexml
seed "$top/tests/data/richtext" '*.vlrt' richtext
seed "$top/tests/data/clipboard" '*.clip' paste
seed "$top/tests/data/editing" '*.cmds' editing
seed "$top/tests/data/library" '*.xml' library

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Runs a target for the given time on its corpus and seeds: Name (of the corpus, seeds and
# artefacts), the seconds one input may take (past them the input is a finding), then the target's
# own options.
run() {
    local name=$1 timeout=$2
    shift 2
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$@" "$build/corpus/$name" "$build/seeds/$name"
}
run pagexml 30 -rss_limit_mb=4096 -max_len=16384 -dict="$top/tests/fuzz/pagexml.dict"
# Each rich text is laid out and drawn whole: the largest that fits takes a few seconds with the
# sanitizers, one whose layout or drawing grows faster than the text far more. libFuzzer looks at
# -timeout on a timer every half of it and a second, and only when the timer's signal reaches the
# fuzzing thread: the target watches its own bound and aborts past it; -timeout stays a backstop.
export VELMORA_FUZZ_INPUT_SECONDS=20
run richtext 40 -rss_limit_mb=2048 -max_len=65536
run paste 30 -rss_limit_mb=4096 -max_len=16384 -dict="$top/tests/fuzz/pagexml.dict"
run editing 30 -rss_limit_mb=4096 -max_len=2048
run library 30 -rss_limit_mb=4096 -max_len=8192 -dict="$top/tests/fuzz/library.dict"
