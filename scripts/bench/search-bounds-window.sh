#!/usr/bin/env bash
# How long a slow search holds the real window under Xvfb: a regular
# expression from a file is pasted into the search bar (regex box ticked)
# over a document, and the script times
#   1. the paste until the window is idle again: the counter has left "…"
#      (the search ended, by its bounds if need be);
#   2. a newer search text typed DELAY seconds after a new paste, until the
#      window is idle: the newer text answered;
#   3. with REPLACE_ALL set: the replace row opened (ctrl+h), the pattern
#      pasted, and "Replace all" clicked DELAY seconds later; SHOT=file.png
#      keeps a screenshot 1.5 s after the click (its toast, once it ended);
#   4. the window closed DELAY seconds after a new paste, until the process
#      has ended.
#
# Usage: [DELAY=seconds] [NEWER=text] [REPLACE_ALL=1] [SHOT=png]
#        scripts/bench/search-bounds-window.sh BUILD_DIR FILE PATTERN_FILE
#
# DELAY defaults to 0.3, NEWER to "a". Times come from the runner's frame
# events (TRAVLO_LOG=tl_app::runner=debug): a window at rest draws no frames.
# "Replace all" is enabled only once the list has a match: give the document
# one early (for example a "q" before a long run of "x" for "q|x{0,1000}(?!x)").
set -euo pipefail

BUILD=${1:?build dir}
FILE=${2:?document}
PATTERN=${3:?pattern file}
DELAY=${DELAY:-0.3}
NEWER=${NEWER:-a}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/search-bar.sh"

now() { date +%s.%N; }
# Seconds from $1 (a time from now()) to the last frame in the log, once no
# frame has come for a second.
settled_since() {
    local lines=-1 count
    while :; do
        sleep 1
        count=$(grep -c app_ms "$WORK/app.log" || true)
        [ "$count" -eq "$lines" ] && break
        lines=$count
    done
    local last
    last=$(grep app_ms "$WORK/app.log" | tail -1 | cut -d' ' -f1)
    python3 -c "import datetime,sys; t=datetime.datetime.fromisoformat(sys.argv[1].rstrip('Z')).replace(tzinfo=datetime.timezone.utc).timestamp(); print(f'{max(0.0, t - float(sys.argv[2])):.2f}')" "$last" "$1"
}
paste_pattern() {
    xdotool key ctrl+a
    xdotool key ctrl+v
}

echo "== $(basename "$FILE") ($(stat -c %s "$FILE") bytes), pattern $(basename "$PATTERN") ($(stat -c %s "$PATTERN") bytes), load $(cut -d' ' -f1-3 /proc/loadavg)"
start_travlo "$FILE" "${LOAD_WAIT:-5}"
open_search_bar regex
xclip -selection clipboard -i < "$PATTERN"
sleep 1

start=$(now)
paste_pattern
echo "  the counter leaves \"…\" after: $(settled_since "$start") s"

xdotool key ctrl+a
xdotool type "$NEWER"
sleep 2
paste_pattern
sleep "$DELAY"
start=$(now)
xdotool key ctrl+a
xdotool type "$NEWER"
echo "  \"$NEWER\" typed ${DELAY} s into the search answers after: $(settled_since "$start") s"

if [ -n "${REPLACE_ALL:-}" ]; then
    xdotool key ctrl+a
    xdotool type "$NEWER"
    sleep 2
    xdotool key ctrl+h
    sleep 1
    paste_pattern
    sleep "$DELAY"
    start=$(now)
    # "Replace all" (1280 x 800 window, English, 100 %).
    xdotool mousemove --window "$WIN" 510 230 click 1
    xdotool mousemove --window "$WIN" 900 500
    # Its toast stays for seconds after it ends: the screenshot 1.5 s after
    # the click shows whether it has ended by then.
    sleep 1.5
    if [ -n "${SHOT:-}" ]; then import -window root "$SHOT" 2>/dev/null || true; fi
    echo "  \"Replace all\" clicked ${DELAY} s into the search: screenshot 1.5 s later in ${SHOT:-(no SHOT given)}"
    settled_since "$start" >/dev/null
    xdotool key ctrl+a
    xdotool type "$NEWER"
    sleep 2
fi

paste_pattern
sleep "$DELAY"
start=$(now)
xdotool windowclose "$WIN" 2>/dev/null || kill "$APP"
wait "$APP" 2>/dev/null || true
echo "  the window closed ${DELAY} s into the search: the process ends after $(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" "$start" "$(now)") s"
echo "  longest frame: $(grep -o 'app_ms=[0-9.]*' "$WORK/app.log" | cut -d= -f2 | sort -n | tail -1) ms"
