#!/usr/bin/env bash
# Frame times of the real window under Xvfb while the large-text view of a
# file is scrolled with the mouse wheel (150 notches, 20 ms apart).
#
# Usage: scripts/bench/scroll-frames.sh [BUILD_DIR] FILE [sideways]
#   sideways  hold Shift while turning the wheel (a one-line document)
#
# Prints the application's part of each frame ("app_ms" of the runner's
# DEBUG events on tl_app::runner) over the scrolling frames.
set -euo pipefail

BUILD=${1:-build}
FILE=$2
SIDEWAYS=${3:-}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

TRAVLO_LOG=tl_app::runner=debug "$TRAVLO" "$FILE" > "$WORK/app.log" 2>&1 &
APP=$!
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
sleep 6  # the file read and its validation
xdotool mousemove --window "$WIN" 300 500
MARK=$(wc -l < "$WORK/app.log")
[ -n "$SIDEWAYS" ] && xdotool keydown shift
for _ in $(seq 150); do xdotool click 5; sleep 0.02; done
[ -n "$SIDEWAYS" ] && xdotool keyup shift
sleep 0.5
xdotool windowclose "$WIN" 2>/dev/null || kill "$APP"
wait "$APP" 2>/dev/null || true

tail -n +"$((MARK + 1))" "$WORK/app.log" | app_ms_summary
