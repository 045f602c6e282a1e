#!/usr/bin/env bash
# Installs what is missing, builds an optimised Velmora and starts it; arguments go to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh" build
build="$top/build/release"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target velmora
platform_given=no
for arg in "$@"; do [[ "$arg" == -platform ]] && platform_given=yes; done
if [[ $platform_given == no && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display found: run it with 'xvfb-run -a ./run.sh' or './run.sh -platform vnc' (then connect a VNC viewer to port 5900)." >&2
    exit 1
fi
exec "$build/src/app/velmora" "$@"
