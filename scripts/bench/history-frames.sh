#!/usr/bin/env bash
# Frame times of the real window under Xvfb on the history page over a
# large history: its first showing, deleting entries one after another and
# "Clear all", with the sizes of history.db and its write-ahead log before
# and after the clear; then, in a second launch over the same history with
# ten entries kept per tool, a format whose recording prunes the older ones.
#
# Usage: scripts/bench/history-frames.sh [BUILD_DIR] [ENTRIES] [BYTES]
#   ENTRIES entries of BYTES bytes (default 500 of 240,000: a 121 MB
#   database), made by make-history-db.py from bench/data.
#
# Prints the application's part of the frames ("app_ms" of the runner's
# DEBUG events on tl_app::runner) of each step. The window is 1280 x 800 at
# 100 % in English; the clicks go to where that layout puts the side bar's
# entries, the first row's Delete, "Clear all" and its confirmation.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD=${1:-build}
ENTRIES=${2:-500}
BYTES=${3:-240000}
TRAVLO=$BUILD/travlo/travlo
CLOSE=$BUILD/tl-app/runner/tl-close-window
for tool in "$TRAVLO" "$CLOSE"; do
    [ -x "$tool" ] || { echo "missing $tool (build travlo tl-close-window)" >&2; exit 1; }
done
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

DATA=$XDG_DATA_HOME/travlo
LOG=$WORK/app.log
mkdir -p "$DATA"
make_history() {
    rm -f "$DATA"/history.db*
    python3 "$root/scripts/bench/make-history-db.py" "$DATA/history.db" "$root/bench/data/twitter.json" \
        "$ENTRIES" "$BYTES"
}
settings() {
    echo "{\"schemaVersion\": 1, \"locale\": \"en-US\", \"theme\": \"light\", $1}" > "$XDG_CONFIG_HOME/travlo/settings.json"
}
mb() { [ -e "$1" ] && awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f MB", b / 1e6 }' || echo none; }
sizes() { printf '  %s: history.db %s, -wal %s\n' "$1" "$(mb "$DATA/history.db")" "$(mb "$DATA/history.db-wal")"; }
launch() {
    TRAVLO_LOG=tl_app::runner=debug "$TRAVLO" > "$LOG" 2>&1 &
    APP=$!
    WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
    sleep 1.5
}
# As the window manager closes it (xdotool windowclose destroys the window
# under the program instead).
close() {
    "$CLOSE" "$WIN"
    wait "$APP"
}
# The frames logged since line $1 of the log.
mark() { wc -l < "$LOG"; }
step() {
    echo "$1:"
    tail -n +"$(($2 + 1))" "$LOG" | grep 'tl_app::runner' | app_ms_summary
}
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }

make_history
sizes "made"
settings '"history": {"enabled": true, "maxRecords": 500}'
launch
from=$(mark)
click 50 435  # the side bar's History entry
sleep 0.3
xdotool mousemove --window "$WIN" 600 790
sleep 1.5
step "first showing (the rows come from the history thread, which opened the store at start)" "$from"

from=$(mark)
for _ in $(seq 10); do
    click 1223 212  # Delete of the first row
    sleep 0.4
done
sleep 1
step "10 deletes, 0.4 s apart" "$from"

sizes "before Clear all"
from=$(mark)
click 585 183  # Clear all
sleep 0.5
click 590 426  # its confirmation
sleep 3
step "Clear all, its confirmation and 3 s after" "$from"
sizes "3 s after Clear all"
close
sizes "after closing"

make_history
settings '"history": {"enabled": true, "maxRecords": 10}'
launch
click 400 400  # the editor of the first tab (JSON Parse)
xdotool type --delay 20 '[1, 2, 3]'
sleep 0.5
from=$(mark)
xdotool key shift+alt+f  # Format, which records the input
sleep 2
step "a format whose recording prunes the $((ENTRIES / 4 - 9)) oldest JSON Parse entries, and 2 s after" "$from"
sizes "2 s after"
close
