#!/usr/bin/env bash
# Frame times of the real window under Xvfb while characters are typed into
# the editor of a 2 MiB document, pretty-printed and on one line.
#
# Usage: scripts/bench/typing-frames.sh [BUILD_DIR]
#
# Both documents are made by bench/data/make-large (1.9 MB, just under the
# editor's 2 MiB limit) and formatted or minified by travlo-bench.
# Prints the application's part of each frame ("app_ms" of the runner's DEBUG
# events on tl_app::runner) over the frames while 120 characters are typed,
# 30 ms apart, at the start, in the middle and at the end of the text.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD=${1:-build}
TRAVLO=$BUILD/travlo/travlo
BENCH=$BUILD/bench/travlo-bench
for tool in "$TRAVLO" "$BENCH"; do [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }; done
WINDOW_SETTINGS='"locale": "en-US"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

# make-large grows in whole documents: these sizes give 1.9 MB each.
"$root/bench/data/make-large" "$WORK/seed-pretty.json" 1.3 >/dev/null
"$root/bench/data/make-large" "$WORK/seed-minified.json" 2.6 >/dev/null
"$BENCH" format "$WORK/seed-pretty.json" > "$WORK/pretty.json"
"$BENCH" minify "$WORK/seed-minified.json" > "$WORK/minified.json"

for doc in pretty minified; do
    FILE=$WORK/$doc.json
    echo "== $doc ($(stat -c %s "$FILE") bytes)"
    TRAVLO_LOG=tl_app::runner=debug "$TRAVLO" "$FILE" > "$WORK/app.log" 2>&1 &
    APP=$!
    WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
    sleep 3
    xdotool mousemove --window "$WIN" 400 400 click 1
    sleep 0.5
    for place in ctrl+Home "" ctrl+End; do
        [ -n "$place" ] && xdotool key "$place" && sleep 0.5
        MARK=$(wc -l < "$WORK/app.log")
        xdotool type --delay 30 "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefgh"
        sleep 0.3
        echo "  at ${place:-the click}:"
        tail -n +"$((MARK + 1))" "$WORK/app.log" | app_ms_summary
    done
    xdotool windowclose "$WIN" 2>/dev/null || kill "$APP"
    wait "$APP" 2>/dev/null || true
done
