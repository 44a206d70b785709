#!/usr/bin/env bash
# Frame times of the real window under Xvfb on the history page over a
# large history: its first showing, deleting entries one after another, and
# "Clear all", with the sizes of history.db and its write-ahead log before
# and after the clear.
#
# Usage: scripts/bench/history-frames.sh [BUILD_DIR] [ENTRIES] [BYTES]
#   ENTRIES entries of BYTES bytes (default 500 of 240,000: a 121 MB
#   database), made by make-history-db.py from ../shared/bench-data.
#
# Prints the application's part of the frames ("app_ms" of the runner's
# DEBUG events on tl_app::runner) of each step. The window is 1280 x 800 at
# 100 % in English; the clicks go to where that layout puts the side bar's
# History entry, the first row's Delete, "Clear all" and its confirmation.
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
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

DATA=$XDG_DATA_HOME/travlo
mkdir -p "$DATA"
python3 "$root/scripts/bench/make-history-db.py" "$DATA/history.db" "$root/../shared/bench-data/twitter.json" \
    "$ENTRIES" "$BYTES"
mb() { [ -e "$1" ] && awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f MB", b / 1e6 }' || echo none; }
sizes() { printf '  %s: history.db %s, -wal %s\n' "$1" "$(mb "$DATA/history.db")" "$(mb "$DATA/history.db-wal")"; }
sizes "made"

LOG=$WORK/app.log
TRAVLO_LOG=tl_app::runner=debug "$TRAVLO" > "$LOG" 2>&1 &
APP=$!
WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
sleep 1.5

# The frames logged since line $1 of the log.
since() { tail -n +"$(($1 + 1))" "$LOG" | grep 'tl_app::runner'; }
mark() { wc -l < "$LOG"; }
step() {
    local what=$1 from=$2
    echo "$what:"
    since "$from" | app_ms_summary
}
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }

from=$(mark)
click 50 435  # the side bar's History entry
sleep 0.3
xdotool mousemove --window "$WIN" 600 790
sleep 1.5
step "first showing (the slowest frame is the one that opens the store and lists)" "$from"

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

# As the window manager closes it (xdotool windowclose destroys the window
# under the program instead).
"$CLOSE" "$WIN"
wait "$APP"
sizes "after closing"
