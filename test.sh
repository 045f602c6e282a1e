#!/usr/bin/env bash
# Installs what the build and the tests need, builds and runs every test.
# ./test.sh            plain build in build/test
# ./test.sh --sanitize AddressSanitizer and UndefinedBehaviorSanitizer build in build/sanitize, then
#                      a bounded run of the libFuzzer targets (scripts/fuzz.sh, clang, build/fuzz)
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
mode=plain
for arg in "$@"; do
    case "$arg" in
        --sanitize) mode=sanitize ;;
        *) echo "unknown option: $arg" >&2; exit 2 ;;
    esac
done
"$top/scripts/install-deps.sh" test
# The browser tests' npm packages, reinstalled whenever the committed lock file changes.
browser="$top/tests/browser"
if [[ -f "$browser/package.json" && ! "$browser/node_modules/.package-lock.json" -nt "$browser/package-lock.json" ]]; then
    (cd "$browser" && npm ci --no-audit --no-fund --loglevel=error)
fi

jobs=$(nproc)
if [[ $mode == sanitize ]]; then
    build="$top/build/sanitize"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON >/dev/null
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    # use_tls=0: the tracer crashes on a bogus dynamic-TLS range of the main thread (seen after a
    # page with pictures is saved and opened); what only TLS holds is then reported, so the
    # suppressions also name glib and CUPS, whose per-thread data is such.
    export LSAN_OPTIONS="suppressions=$top/scripts/lsan.supp:print_suppressions=0:use_tls=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
else
    build="$top/build/test"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
cd "$build"
repeat=()
# LeakSanitizer's tracer can itself crash at exit under load ("Tracer caught signal 11") after the
# test passed; a second run tells such a crash from a real failure.
[[ $mode == sanitize ]] && repeat=(--repeat until-pass:2)
ctest --output-on-failure -j "$jobs" --timeout 600 "${repeat[@]}"
if [[ $mode == sanitize ]]; then
    "$top/scripts/fuzz.sh" 60
fi
