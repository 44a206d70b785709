#!/usr/bin/env bash
# Frame times of the real window under Xvfb while the document is typed
# into and the search bar holds a slow regular expression, so that every
# keystroke starts the search again; then the same typing with the search
# bar closed.
#
# Usage: [LOAD=busy processes] [TEXT=typed] [PERF=out.data] scripts/bench/search-edit-frames.sh BUILD_DIR FILE PATTERN_FILE
#
# TEXT defaults to 40 letters, typed one every 80 ms at the start of the
# document. PERF records a profile of the program (perf record -g) over the
# typing with the search. Prints the application's part of each frame
# ("app_ms" of the runner's DEBUG events on tl_app::runner) for each run.
set -euo pipefail

BUILD=${1:?build dir}
FILE=${2:?document}
PATTERN=${3:?pattern file}
TEXT=${TEXT:-abcdefghijabcdefghijabcdefghijabcdefghij}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/search-bar.sh"

echo "== $(basename "$FILE") ($(stat -c %s "$FILE") bytes), pattern $(basename "$PATTERN"), load $(cut -d' ' -f1-3 /proc/loadavg)"
start_travlo "$FILE" "${LOAD_WAIT:-5}"
open_search_bar regex
xclip -selection clipboard -i < "$PATTERN"
xdotool key ctrl+v
sleep 2

# Types into the document (a click at its first line, then Home) and prints
# the frames from the first key until the window has been idle for two
# seconds.
type_document() {
    xdotool mousemove --window "$WIN" 400 262 click 1
    xdotool key ctrl+Home
    sleep 1
    local mark lines=0 now
    mark=$(wc -l < "$WORK/app.log")
    local perf_pid=
    if [ -n "${2:-}" ]; then
        perf record -g -o "$2" -p "$APP" >/dev/null 2>&1 &
        perf_pid=$!
        sleep 0.5
    fi
    xdotool type --delay 80 "$TEXT"
    [ -n "$perf_pid" ] && kill -INT "$perf_pid" && wait "$perf_pid" 2>/dev/null || true
    while :; do
        sleep 2
        now=$(wc -l < "$WORK/app.log")
        [ "$now" -eq "$lines" ] && break
        lines=$now
    done
    echo "  $1:"
    tail -n +"$((mark + 1))" "$WORK/app.log" | app_ms_summary
    echo "  longest: $(tail -n +"$((mark + 1))" "$WORK/app.log" | grep -o 'app_ms=[0-9.]*' | cut -d= -f2 | sort -n | tail -5 | tr '\n' ' ')"
}

type_document "typing with the search open" "${PERF:-}"
# The search bar's close button, then the same typing without a search.
xdotool mousemove --window "$WIN" 600 181 click 1
sleep 1
type_document "typing with the search closed"

close_travlo
