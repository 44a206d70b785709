#!/usr/bin/env bash
# Frame times of the real window under Xvfb while a search is typed into the
# search bar over a large document: a literal text, then a regular
# expression that the engine cannot skip through (every position is tried).
#
# Usage: [LITERAL=text] [REGEX=pattern] [SETTLE=seconds] scripts/bench/search-typing-frames.sh [BUILD_DIR] [FILE]
#
# FILE defaults to a 60 MiB document made by bench/data/make-large;
# LITERAL to "Salle Pleyel", REGEX to "Salle\s+Pleyel|\d{20}" (an empty one
# is skipped). Prints the application's part of each frame ("app_ms" of the
# runner's DEBUG events on tl_app::runner) while each search is typed, one
# character every 80 ms, and then until its count is complete (no frame for
# SETTLE seconds, default 2; a single frame that runs longer needs more); then
# the program's peak memory.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD=${1:-build}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/search-bar.sh"

FILE=${2:-}
if [ -z "$FILE" ]; then
    FILE=$WORK/large.json
    "$root/bench/data/make-large" "$FILE" >/dev/null
fi
echo "== $(basename "$FILE") ($(stat -c %s "$FILE") bytes)"
start_travlo "$FILE" 8
open_search_bar

# Types $1 into the search field and prints the frames from the first key
# until the window has been idle for two seconds (the count complete).
type_search() {
    MARK=$(wc -l < "$WORK/app.log")
    xdotool key ctrl+a
    xdotool type --delay 80 "$1"
    local lines=0
    while :; do
        sleep "${SETTLE:-2}"
        local now
        now=$(wc -l < "$WORK/app.log")
        [ "$now" -eq "$lines" ] && break
        lines=$now
    done
    echo "  typing $1:"
    tail -n +"$((MARK + 1))" "$WORK/app.log" | app_ms_summary
}

LITERAL=${LITERAL-Salle Pleyel}
REGEX=${REGEX-'Salle\s+Pleyel|\d{20}'}
[ -n "$LITERAL" ] && type_search "$LITERAL"
if [ -n "$REGEX" ]; then
    # The regex box of the search bar (1280 x 800 window, English, 100 %).
    xdotool mousemove --window "$WIN" 523 181 click 1
    xdotool mousemove --window "$WIN" 900 500
    sleep 1
    xdotool mousemove --window "$WIN" 303 181 click 1
    type_search "$REGEX"
fi
echo "  peak memory: $(grep VmHWM "/proc/$APP/status" | awk '{printf "%.0f MB", $2 / 1024}')"

close_travlo
