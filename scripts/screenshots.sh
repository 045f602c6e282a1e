#!/usr/bin/env bash
# Makes the pictures of the help (help/images) and of the README (docs/images) from the real
# program: builds the screenshot tool in build/test, runs it under xvfb-run (it builds the tutorial's
# page by the tutorial's own steps, saves and exports it), and takes the exported page's picture with
# headless Chromium. Run it again whenever a
# window changes, and look at the pictures before committing them.
# ./scripts/screenshots.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
chromium=${CHROMIUM:-/usr/bin/chromium}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 3 --target velmora_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
help="$top/help/images"
mkdir -p "$help" "$top/docs/images"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tools/screenshots/velmora_screenshots" "$help" "$work/page"

# The exported page as a browser shows it (a profile of its own, so that no other Chromium is disturbed).
"$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --window-size=480,320 --screenshot="$help/exported-page.png" "file://$work/page/first-page.htm" 2>/dev/null

# The README shows the main window at its full size; the help keeps only its column's copies.
cp "$help/full/main-window.png" "$help/exported-page.png" "$top/docs/images/"
rm -rf "$help/full"
du -ch "$help"/*.png "$top/docs/images"/*.png | tail -n 1
