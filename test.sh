#!/usr/bin/env bash
# Installs what the build and the tests need, builds and runs the tests.
# ./test.sh            plain build in build/test: every test, the benchmarks built but not run
# ./test.sh --sanitize AddressSanitizer and UndefinedBehaviorSanitizer build in build/sanitize of the
#                      tests that exercise memory (all but the browser and X server ones, labels
#                      browser and xvfb), then a bounded run of the libFuzzer targets
#                      (scripts/fuzz.sh, clang, build/fuzz)
# ./test.sh --threads  ThreadSanitizer build in build/threads of the tests that start work on other
#                      threads (label threads), run with scripts/tsan.supp when there is one
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
mode=plain
for arg in "$@"; do
    case "$arg" in
        --sanitize) mode=sanitize ;;
        --threads) mode=threads ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
"$top/scripts/install-deps.sh" test

jobs=$(nproc)
case $mode in
plain)
    # The browser tests' npm packages, reinstalled whenever the committed lock file changes.
    browser="$top/tests/browser"
    if [[ -f "$browser/package.json" && ! "$browser/node_modules/.package-lock.json" -nt "$browser/package-lock.json" ]]; then
        (cd "$browser" && npm ci --no-audit --no-fund --loglevel=error)
    fi
    build="$top/build/test"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ;;
sanitize)
    build="$top/build/sanitize"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
          -DVELMORA_TEST_SET=memory -DVELMORA_BUILD_BENCH=OFF >/dev/null
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    # use_tls=0: the tracer crashes on a bogus dynamic-TLS range of the main thread (seen after a
    # page with pictures is saved and opened); what only TLS holds is then reported, so the
    # suppressions also name glib and CUPS, whose per-thread data is such.
    export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0:use_tls=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    ;;
threads)
    build="$top/build/threads"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE_THREADS=ON \
          -DVELMORA_TEST_SET=threads -DVELMORA_BUILD_BENCH=OFF >/dev/null
    # die_after_fork=0: a test may start a program (QProcess: zip, a helper) once the pool has
    # threads; the child only execs it.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0"
    # Races that uninstrumented libraries (Qt) seem to have, and only seem to.
    if [[ -f "$top/scripts/tsan.supp" ]]; then
        TSAN_OPTIONS+=":suppressions=$top/scripts/tsan.supp"
    fi
    ;;
esac
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest=(ctest --output-on-failure -j "$jobs" --timeout 600)
if [[ $mode != sanitize ]]; then
    "${ctest[@]}"
elif ! "${ctest[@]}"; then
    # LeakSanitizer's tracer can itself crash at exit under load ("Tracer caught signal 11") after
    # the test passed: only the tests whose output shows that crash run once more; any other
    # failure stands.
    crashed=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 } /Tracer caught signal/ { print name }' \
                  Testing/Temporary/LastTest.log | sort -u)
    others=$(cut -d: -f2- Testing/Temporary/LastTestsFailed.log | sort -u | comm -23 - <(echo "$crashed"))
    if [[ -n "$others" ]]; then
        echo "Failed: $others" >&2
        exit 1
    fi
    echo "The leak checker's tracer crashed at exit; running these once more: $crashed"
    "${ctest[@]}" --rerun-failed
fi
if [[ $mode == sanitize ]]; then
    "$top/scripts/fuzz.sh" 60
fi
