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
WORK=$(mktemp -d /tmp/tl-scroll.XXXXXX)

D=95
while [ -e /tmp/.X11-unix/X$D ] || [ -e /tmp/.X$D-lock ]; do D=$((D + 1)); done
Xvfb :$D -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
cleanup() {
    kill "$XVFB" 2>/dev/null || true
    wait "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=:$D LIBGL_ALWAYS_SOFTWARE=1 NO_COLOR=1
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share \
       XDG_CACHE_HOME=$WORK/home/.cache
mkdir -p "$XDG_CONFIG_HOME/travlo"
echo '{"schemaVersion": 1, "locale": "en-US"}' > "$XDG_CONFIG_HOME/travlo/settings.json"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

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

tail -n +"$((MARK + 1))" "$WORK/app.log" | grep -o 'app_ms=[0-9.]*' | cut -d= -f2 | sort -n | awk '
    { v[NR] = $1 }
    END {
        if (NR == 0) { print "no frames"; exit 1 }
        printf "%d frames: app_ms median %.2f  p95 %.2f  max %.2f\n", NR, v[int(NR / 2) + 1], v[int(NR * 0.95) + 1], v[NR]
    }'
