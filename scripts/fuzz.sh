#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs the page XML fuzzer for a bounded
# time (default 60 seconds), seeded with the page XML fixtures. A crash leaves its input in
# build/fuzz/artifacts/ and fails the run; such an input becomes a fixture test.
# ./scripts/fuzz.sh [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$top/build/fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_pagexml

seeds="$build/seeds/pagexml"
corpus="$build/corpus/pagexml"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$build/artifacts"
n=0
while IFS= read -r -d '' file; do
    n=$((n + 1))
    cp "$file" "$seeds/seed$n.xml"
done < <(find "$top/tests/data/pagexml" -name '*.xml' -print0 | sort -z)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$build/tests/fuzz/fuzz_pagexml" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=16384 \
    -print_final_stats=1 -dict="$top/tests/fuzz/pagexml.dict" -artifact_prefix="$build/artifacts/" \
    "$corpus" "$seeds"
