#!/usr/bin/env bash
# The clipboard among hostile and busy neighbours, under Xvfb:
#  1. Forged selection events: 100 SelectionRequests of each target
#     (UTF8_STRING, STRING, TEXT, TARGETS, MULTIPLE, SAVE_TARGETS) for
#     CLIPBOARD and PRIMARY, with a requestor that exists and one that does
#     not, to every window of the main window's client and to the
#     clipboard's window, then forged SelectionClears. The program must stay
#     up and xclip must read the last copy byte for byte.
#  2. Quits after a 20 MB copy: the time from the close to the end of the
#     process, and whether a clipboard manager kept the text, with managers
#     of tl-selection-peer (one that reads each copy by itself, one that
#     answers SAVE_TARGETS, one that takes a piece every 4 s), a client
#     polling TARGETS every 100 ms, and xfce4-clipman and parcellite when
#     they are installed (not part of the project's packages).
#
# Usage: scripts/bench/selection-hostile.sh [BUILD_DIR]
#   BUILD_DIR  a build with the travlo, tl-close-window and tl-selection-peer
#              targets (default: build)
#   FIRST_DISPLAY=N  the first X display number tried (default 200)
set -euo pipefail

BUILD=${1:-build}
TRAVLO=$BUILD/travlo/travlo
CLOSE=$BUILD/tl-app/runner/tl-close-window
PEER=$BUILD/tl-app/runner/tl-selection-peer
for tool in "$TRAVLO" "$CLOSE" "$PEER"; do
    [ -x "$tool" ] || { echo "missing $tool (build travlo tl-close-window tl-selection-peer)" >&2; exit 1; }
done
for tool in xclip xdotool Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/tl-selection-hostile.XXXXXX)
D=${FIRST_DISPLAY:-200}
while [ -e /tmp/.X11-unix/X$D ] || [ -e /tmp/.X$D-lock ]; do D=$((D + 1)); done
Xvfb :$D -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
HELPERS=()
# Helpers started in sessions of their own end with everything they started.
stop_helpers() {
    for p in "${HELPERS[@]}"; do kill -- -"$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done
    for p in "${HELPERS[@]}"; do wait "$p" 2>/dev/null || true; done
    HELPERS=()
}
cleanup() {
    stop_helpers
    kill "$XVFB" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=:$D LIBGL_ALWAYS_SOFTWARE=1 NO_COLOR=1
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share \
       XDG_CACHE_HOME=$WORK/home/.cache XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# Compact JSON arrays that minifying leaves as they are.
python3 "$(dirname "${BASH_SOURCE[0]}")/make-arrays.py" "$WORK" copy2=2000000 copy20=20000000

load() { cut -d' ' -f1 /proc/loadavg; }
window_id() { xdotool search --onlyvisible --name '^Ordelle$' 2>/dev/null | head -1; }
# Starts travlo on $1 and copies its minified result; sets PID and ID.
start_and_copy() {
    "$TRAVLO" "$1" >"$WORK/app.log" 2>&1 &
    PID=$!
    until [ -n "$(window_id)" ]; do
        kill -0 $PID 2>/dev/null || { echo "travlo exited early" >&2; exit 1; }
        sleep 0.05
    done
    ID=$(window_id)
    sleep 1
    local size
    size=$(stat -c %s "$1")
    xdotool key --window "$ID" shift+alt+m
    for _ in $(seq 300); do
        sleep 0.2
        xdotool key --window "$ID" ctrl+shift+c
        [ "$(xclip -o -selection clipboard 2>/dev/null | wc -c)" = "$size" ] && return
    done
    echo "the result was not copied" >&2
    exit 1
}
same_as() { if cmp -s "$1" "$2"; then echo "byte for byte"; else echo "NOT the copy ($(stat -c %s "$1") bytes)"; fi; }

echo "== forged selection events (load $(load), $(nproc) CPUs; the machine may be shared)"
start_and_copy "$WORK/copy2.json"
CLIP=$("$PEER" owner CLIPBOARD)
read -r -a OURS <<<"$("$PEER" windows "$ID" | tr '\n' ' ')"
for WINDOW in "${OURS[@]}" "$CLIP"; do
    [ "$WINDOW" = "$CLIP" ] && WHAT="the clipboard's window" || WHAT="window $WINDOW"
    for SELECTION in CLIPBOARD PRIMARY; do
        LINE=""
        for TARGET in UTF8_STRING STRING TEXT TARGETS MULTIPLE SAVE_TARGETS; do
            ANSWER=$("$PEER" request "$WINDOW" "$SELECTION" "$TARGET" 100)
            "$PEER" request "$WINDOW" "$SELECTION" "$TARGET" 100 gone
            LINE+=" $TARGET: $(echo "$ANSWER" | awk '{ printf "%s/%s/%s", $2, $4, $6 }')"
        done
        echo "-- $WHAT, $SELECTION (answered/refused/silent):$LINE"
    done
done
for WINDOW in "${OURS[@]}" "$CLIP"; do "$PEER" clear "$WINDOW" CLIPBOARD; "$PEER" clear "$WINDOW" PRIMARY; done
if kill -0 $PID 2>/dev/null; then echo "-- the program is up"; else echo "-- THE PROGRAM ENDED"; exit 1; fi
xclip -o -selection clipboard >"$WORK/read.out" 2>/dev/null || true
echo "-- xclip -o after the forged clears: $(same_as "$WORK/read.out" "$WORK/copy2.json")"
"$CLOSE" "$ID"
wait $PID || true

# One quit after a 20 MB copy with the helpers of "$@", each a command line
# started after the copy, or "clipman" or "parcellite", the desktop's
# managers, started before it, as a desktop has them.
quit_with() {
    local name=$1
    shift
    HELPERS=()
    for helper in "$@"; do
        case $helper in
            # Sessions of their own: their D-Bus daemons and services end
            # with them.
            clipman) setsid dbus-run-session -- xfce4-clipman >/dev/null 2>&1 & HELPERS+=($!) ;;
            parcellite) setsid parcellite >/dev/null 2>&1 & HELPERS+=($!) ;;
        esac
    done
    start_and_copy "$WORK/copy20.json"
    for helper in "$@"; do
        case $helper in
            clipman | parcellite) ;;
            *) $helper >"$WORK/helper.out" 2>&1 & HELPERS+=($!) ;;
        esac
    done
    # Time for the managers to read the copy, as they do when it is made.
    sleep 3
    local start end
    start=$(date +%s%N)
    "$CLOSE" "$ID"
    while kill -0 $PID 2>/dev/null; do
        sleep 0.01
        [ $(( ($(date +%s%N) - start) / 1000000 )) -gt 30000 ] && break
    done
    end=$(( ($(date +%s%N) - start) / 1000000 ))
    local outcome="ended $end ms after the close"
    kill -0 $PID 2>/dev/null && { outcome="STILL RUNNING after $end ms"; kill $PID; }
    wait $PID 2>/dev/null || true
    sleep 0.5
    local kept
    if [ -s "$WORK/saved.txt" ]; then
        kept="the manager saved $(same_as "$WORK/saved.txt" "$WORK/copy20.json")"
    else
        xclip -o -selection clipboard >"$WORK/read.out" 2>/dev/null || true
        kept="xclip -o after the end: $(same_as "$WORK/read.out" "$WORK/copy20.json")"
    fi
    echo "-- $name: $outcome; $kept (load $(load))"
    stop_helpers
    rm -f "$WORK/saved.txt"
}

echo "== quits after a 20 MB copy (load $(load))"
quit_with "no manager, a client polling TARGETS every 100 ms" "$PEER poll TARGETS 100"
quit_with "a manager that reads each copy by itself" "$PEER watcher $WORK/saved.txt"
quit_with "the same, and a client polling TARGETS every 100 ms" "$PEER watcher $WORK/saved.txt" \
    "$PEER poll TARGETS 100"
quit_with "a manager that answers SAVE_TARGETS, and the poller" "$PEER manager $WORK/saved.txt" \
    "$PEER poll TARGETS 100"
quit_with "a manager that takes a piece every 4 s" "$PEER manager $WORK/saved.txt 4000"
if command -v xfce4-clipman >/dev/null && command -v dbus-run-session >/dev/null; then
    quit_with "xfce4-clipman" clipman
    command -v parcellite >/dev/null && quit_with "xfce4-clipman and parcellite" clipman parcellite
    quit_with "xfce4-clipman and the poller" clipman "$PEER poll TARGETS 100"
fi
command -v parcellite >/dev/null && quit_with "parcellite" parcellite
echo "done (load $(load))"
