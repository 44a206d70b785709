#!/usr/bin/env bash
# Frame times under Xvfb of the steps that move a whole tab's text: copying a
# 60 MB and a 20 MB result (Ctrl+Shift+C), saving them (Ctrl+S), opening a
# 60 MB file of one line and one of 4.6 million lines through a second
# launch (the hand-over), and switching to a tab that holds a 2 MB single
# line (Ctrl+Tab). The pointer moves over the window
# all along, so the window draws frames while each step goes on; each step is
# summed up from the key press (or the second launch) to a few seconds later.
#
# Usage: scripts/bench/file-frames.sh [BUILD_DIR]
#   BUILD_DIR  a build with the travlo and tl-close-window targets (default: build)
#   RUNS=N     times each step is repeated (default 3)
#   LOAD=N     N extra busy processes meanwhile (default 0: the machine as it is)
#
# Frame times come from the runner's DEBUG events on tl_app::runner
# (TRAVLO_LOG=tl_app::runner=debug): "app_ms" is the application's part of a
# frame, "ms" the whole frame. The load average is printed beside each step.
set -euo pipefail

BUILD=${1:-build}
TRAVLO=$BUILD/travlo/travlo
CLOSE=$BUILD/tl-app/runner/tl-close-window
for tool in "$TRAVLO" "$CLOSE"; do
    [ -x "$tool" ] || { echo "missing $tool (build travlo tl-close-window)" >&2; exit 1; }
done
for tool in xclip xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done
RUNS=${RUNS:-3}
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

start_busy

# Compact JSON arrays on one line, which minifying leaves as they are (so the
# result of Shift+Alt+M equals the file, byte for byte).
python3 "$(dirname "${BASH_SOURCE[0]}")/make-arrays.py" "$WORK" big20=20000000 big60=60000000
python3 - "$WORK" <<'EOF'
import sys
work = sys.argv[1]
# 60 MB of short lines (4.6 million), as a formatted document is.
with open("%s/lines60.json" % work, "w") as f:
    f.write("[\n")
    n, i = 2, 0
    while n < 60_000_000:
        item = '  {\n    "id": %d,\n    "name": "item %d"\n  },\n' % (i, i)
        f.write(item); n += len(item); i += 1
    f.write("  0\n]\n")
# One line holding one string of 2 MB, the editor's hardest single line.
with open("%s/line2m.json" % work, "w") as f:
    f.write('["' + ' '.join(['word'] * 399_999) + '"]')
EOF
echo '{"a": [1, 2, 3]}' > "$WORK/small.json"

export TRAVLO_LOG=warn,tl_app::runner=debug
load() { cut -d' ' -f1 /proc/loadavg; }
wiggle() {  # moves the pointer over the window until killed
    while :; do for X in 300 500 700 900; do xdotool mousemove "$X" 400; sleep 0.01; done; done
}
WIGGLE=
start_wiggle() { wiggle & WIGGLE=$!; }
stop_wiggle() { kill "$WIGGLE" 2>/dev/null || true; wait "$WIGGLE" 2>/dev/null || true; }
# The frames of log $1 from line $2 on, up to line $3.
frames() { sed -n "$2,$3p" "$1"; }
# Largest app_ms and whole-frame ms of the frames on standard input.
slowest() {
    awk '/tl_app::runner: / && /app_ms=/ {
        n++;
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^ms=/) { v = substr($i, 4) + 0; if (v > ms) ms = v }
            if ($i ~ /^app_ms=/) { v = substr($i, 8) + 0; if (v > app) app = v }
        }
    } END { printf "%d frames, app_ms max %.1f, whole frame max %.1f ms", n, app, ms }'
}
lines() { wc -l < "$1"; }
# Presses key $2 in the window $1 and sums up the frames of log $3 over the
# next $4 seconds.
measure_key() {
    local id=$1 key=$2 log=$3 wait=$4 from to
    from=$(($(lines "$log") + 1))
    xdotool key --window "$id" "$key"
    sleep "$wait"
    to=$(lines "$log")
    frames "$log" "$from" "$to" | slowest
}

for NAME in big60 big20; do
    SIZE=$(stat -c %s "$WORK/$NAME.json")
    cp "$WORK/$NAME.json" "$WORK/$NAME-saved.json"
    "$TRAVLO" "$WORK/$NAME-saved.json" >"$WORK/$NAME.log" 2>&1 & PID=$!
    wait_visible $PID
    ID=$(window_id)
    sleep 1
    # The result: minifying leaves the text as it is. Copied once it is there.
    xdotool key --window "$ID" shift+alt+m
    for _ in $(seq 300); do
        sleep 0.3
        xdotool key --window "$ID" ctrl+shift+c
        [ "$(xclip -o -selection clipboard 2>/dev/null | wc -c)" = "$SIZE" ] && break
    done
    sleep 1
    start_wiggle
    echo "== copy the $NAME result, Ctrl+Shift+C ($SIZE bytes)"
    for RUN in $(seq "$RUNS"); do
        echo "  run $RUN (load $(load)): $(measure_key "$ID" ctrl+shift+c "$WORK/$NAME.log" 1.5)"
    done
    xclip -o -selection clipboard > "$WORK/read.out"
    if cmp -s "$WORK/read.out" "$WORK/$NAME.json"; then echo "  the clipboard holds the result byte for byte";
    else echo "  the clipboard DIFFERS from the result"; fi
    echo "== save the $NAME result, Ctrl+S ($SIZE bytes)"
    for RUN in $(seq "$RUNS"); do
        rm -f "$WORK/$NAME-saved.json"
        echo "  run $RUN (load $(load)): $(measure_key "$ID" ctrl+s "$WORK/$NAME.log" 3)"
        if cmp -s "$WORK/$NAME-saved.json" "$WORK/$NAME.json"; then echo "    saved byte for byte";
        else echo "    the saved file DIFFERS"; fi
    done
    stop_wiggle
    "$CLOSE" "$ID"; wait $PID
done

for NAME in big60 lines60; do
    echo "== open $NAME ($(stat -c %s "$WORK/$NAME.json") bytes) through a second launch (the hand-over)"
    "$TRAVLO" "$WORK/small.json" >"$WORK/handover.log" 2>&1 & PID=$!
    wait_visible $PID
    ID=$(window_id)
    sleep 1
    start_wiggle
    for RUN in $(seq "$RUNS"); do
        FROM=$(($(lines "$WORK/handover.log") + 1))
        LOAD_NOW=$(load)
        "$TRAVLO" "$WORK/$NAME.json" >/dev/null 2>&1
        sleep 4
        echo "  run $RUN (load $LOAD_NOW): $(frames "$WORK/handover.log" "$FROM" "$(lines "$WORK/handover.log")" | slowest)"
        # The handed-over tab is the active one: closed for the next run.
        xdotool key --window "$ID" ctrl+w
        sleep 1
    done
    stop_wiggle
    "$CLOSE" "$ID"; wait $PID
done

echo "== switch to a tab holding a 2 MB single line, Ctrl+Tab"
# Both files open at launch; the last one's tab is the active one.
"$TRAVLO" "$WORK/line2m.json" "$WORK/small.json" >"$WORK/switch.log" 2>&1 & PID=$!
wait_visible $PID
ID=$(window_id)
sleep 3
start_wiggle
for RUN in $(seq "$RUNS"); do
    echo "  run $RUN, to the 2 MB tab (load $(load)): $(measure_key "$ID" ctrl+Tab "$WORK/switch.log" 1.5)"
    echo "  run $RUN, back (load $(load)): $(measure_key "$ID" ctrl+Tab "$WORK/switch.log" 1.5)"
done
stop_wiggle
"$CLOSE" "$ID"; wait $PID
