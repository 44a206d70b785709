#!/usr/bin/env bash
# Frame times under Xvfb while the clipboard carries large texts: pastes of
# 20 MB and 70 MB served by xclip (which serves them incrementally; the
# second passes the 64 MiB limit and is refused), and xclip reading a 20 MB
# and a 60 MB copied result twice each. The pointer moves over the window
# all along, so the window draws frames while the text travels.
#
# Usage: scripts/bench/clipboard-frames.sh [BUILD_DIR]
#   BUILD_DIR  a build with the travlo and tl-close-window targets (default: build)
#   LOAD=N     N extra busy processes meanwhile (default 0: the machine as it is)
#   SETTLE=S   seconds a paste has to arrive before it is saved (default 8)
#
# Frame times come from the runner's DEBUG events on tl_app::runner
# (TRAVLO_LOG=tl_app::runner=debug): "ms" is the whole frame, "app_ms" the
# application's part.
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
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

start_busy

# Compact JSON arrays that minifying leaves as they are.
python3 "$(dirname "${BASH_SOURCE[0]}")/make-arrays.py" "$WORK" \
    copy20=20000000 copy60=60000000 paste20=20000000 paste70=70000000
: > "$WORK/empty.json"

export TRAVLO_LOG=warn,tl_app::runner=debug
wiggle() {  # moves the pointer over the window until killed
    while :; do for X in 300 500 700 900; do xdotool mousemove "$X" 400; sleep 0.01; done; done
}
# Frames from line $2 of log $1 on: count, app_ms median / p95 / max, whole
# frames over 50 ms.
summarise() {
    tail -n +"$2" "$1" | awk '/tl_app::runner: / && /app_ms=/ {
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^ms=/) ms = substr($i, 4) + 0;
            if ($i ~ /^app_ms=/) app = substr($i, 8) + 0;
        }
        print app, ms;
    }' | sort -n | awk '
        { a[NR] = $1; if ($2 > maxms) maxms = $2; if ($2 > 50) slow++ }
        END {
            if (NR == 0) { print "  no frames"; exit }
            printf "  %d frames: app_ms median %.1f  p95 %.1f  max %.1f; whole frame max %.1f ms; %d frames over 50 ms\n",
                NR, a[int(NR / 2) + 1], a[int(NR * 0.95) + 1], a[NR], maxms, slow + 0;
        }'
}

# What the machine gives any frame: the pointer moving, nothing else.
echo "== baseline: the pointer moving over an idle window for 5 s (load $(cut -d' ' -f1 /proc/loadavg), $(nproc) CPUs)"
"$TRAVLO" "$WORK/empty.json" >"$WORK/baseline.log" 2>&1 & PID=$!
wait_visible $PID
ID=$(window_id)
sleep 1
LINES=$(wc -l < "$WORK/baseline.log")
wiggle & WIGGLE=$!
sleep 5
kill $WIGGLE; wait $WIGGLE 2>/dev/null || true
summarise "$WORK/baseline.log" "$((LINES + 1))"
"$CLOSE" "$ID"; wait $PID

echo "== pastes (load $(cut -d' ' -f1 /proc/loadavg))"
for NAME in paste20 paste70; do
    cp "$WORK/empty.json" "$WORK/target.json"
    "$TRAVLO" "$WORK/target.json" >"$WORK/$NAME.log" 2>&1 & PID=$!
    wait_visible $PID
    ID=$(window_id)
    sleep 1
    xdotool mousemove --window "$ID" 400 300 click 1
    xclip -quiet -i -selection clipboard "$WORK/$NAME.json" >/dev/null 2>&1 & XCLIP=$!
    until [ "$(xclip -o -selection clipboard -t TARGETS 2>/dev/null | wc -l)" -gt 0 ]; do sleep 0.05; done
    sleep 0.5
    wiggle & WIGGLE=$!
    LINES=$(wc -l < "$WORK/$NAME.log")
    xdotool key --window "$ID" ctrl+v
    # The frames while it arrives and is applied (or refused); then one
    # save, outside the frames summed up, tells whether it arrived whole.
    sleep "${SETTLE:-8}"
    kill $WIGGLE; wait $WIGGLE 2>/dev/null || true
    END=$(wc -l < "$WORK/$NAME.log")
    xdotool key --window "$ID" ctrl+s
    sleep 2
    SIZE=$(stat -c %s "$WORK/$NAME.json")
    if cmp -s "$WORK/target.json" "$WORK/$NAME.json"; then OUTCOME="arrived whole";
    elif grep -q '剪贴板的内容超过上限' "$WORK/$NAME.log"; then OUTCOME="refused";
    else OUTCOME="NOT ARRIVED"; fi
    kill $XCLIP 2>/dev/null || true
    echo "-- $NAME ($SIZE bytes): $OUTCOME"
    head -n "$END" "$WORK/$NAME.log" > "$WORK/paste.log"
    summarise "$WORK/paste.log" "$((LINES + 1))"
    "$CLOSE" "$ID"; wait $PID
done

echo "== xclip reading copied results, twice each (load $(cut -d' ' -f1 /proc/loadavg))"
for NAME in copy20 copy60; do
    "$TRAVLO" "$WORK/$NAME.json" >"$WORK/$NAME.log" 2>&1 & PID=$!
    wait_visible $PID
    ID=$(window_id)
    sleep 1
    SIZE=$(stat -c %s "$WORK/$NAME.json")
    xdotool key --window "$ID" shift+alt+m
    # Copied once the result is there.
    for _ in $(seq 300); do
        sleep 0.2
        xdotool key --window "$ID" ctrl+shift+c
        [ "$(xclip -o -selection clipboard 2>/dev/null | wc -c)" = "$SIZE" ] && break
    done
    wiggle & WIGGLE=$!
    sleep 0.3
    BEFORE=$(wc -l < "$WORK/$NAME.log")
    xdotool key --window "$ID" ctrl+shift+c
    sleep 1
    LINES=$(wc -l < "$WORK/$NAME.log")
    for RUN in 1 2; do
        S=$(date +%s%N)
        xclip -o -selection clipboard > "$WORK/read.out"
        E=$(( ($(date +%s%N) - S) / 1000000 ))
        if cmp -s "$WORK/read.out" "$WORK/$NAME.json"; then SAME=same; else SAME=DIFFERENT; fi
        echo "-- $NAME read $RUN: $(stat -c %s "$WORK/read.out") bytes in $E ms, $SAME"
    done
    kill $WIGGLE; wait $WIGGLE 2>/dev/null || true
    echo "   the second from Ctrl+Shift+C on:"
    head -n "$LINES" "$WORK/$NAME.log" > "$WORK/copy.log"
    summarise "$WORK/copy.log" "$((BEFORE + 1))"
    echo "   while xclip reads it twice:"
    summarise "$WORK/$NAME.log" "$((LINES + 1))"
    kill -0 $PID && echo "   the program is up"
    "$CLOSE" "$ID"; wait $PID
done
