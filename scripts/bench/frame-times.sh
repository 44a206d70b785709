#!/usr/bin/env bash
# Window timing under Xvfb: launch to visible window, frame times while a
# large file is opened (as an argument and dropped on a running window) and
# validated, and the CPU an idle window uses.
#
# Usage: scripts/bench/frame-times.sh [BUILD_DIR] [LARGE_FILE]
#   BUILD_DIR   a build with the travlo, tl-close-window and tl-drop-files
#               targets (default: build)
#   LARGE_FILE  the document to open, made by bench/data/make-large when
#               missing (default: a 60 MiB one made in the run's own folder)
#
# Frame times come from the runner's own DEBUG events on tl_app::runner
# (TRAVLO_LOG=tl_app::runner=debug): "ms" is the whole frame, "app_ms" the
# application's part, "gap_ms" the time since the previous frame began.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

BUILD=${1:-build}
LARGE=${2:-}
TRAVLO=$BUILD/travlo/travlo
CLOSE=$BUILD/tl-app/runner/tl-close-window
DROP=$BUILD/tl-app/runner/tl-drop-files
for tool in "$TRAVLO" "$CLOSE" "$DROP"; do
    [ -x "$tool" ] || { echo "missing $tool (build travlo tl-close-window tl-drop-files)" >&2; exit 1; }
done
RUNS=${RUNS:-5}
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
LARGE=${LARGE:-$WORK/large.json}
if [ ! -f "$LARGE" ]; then
    "$root/bench/data/make-large" "$LARGE"
fi
echo '{"a": [1, 2, 3]}' > "$WORK/doc.json"

close_window() { "$CLOSE" "$(window_id)"; wait "$1"; }

# Frame summary of a log: number of frames, slowest frame, longest time
# between two frames and the frames over 50 ms.
summarise() {
    awk '/tl_app::runner: / {
        n++; ms = gap = app = "";
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^ms=/) ms = substr($i, 4) + 0;
            if ($i ~ /^app_ms=/) app = substr($i, 8) + 0;
            if ($i ~ /^gap_ms=/ && length($i) > 7) gap = substr($i, 8) + 0;
        }
        if (ms > max) { max = ms; maxapp = app }
        # The first frame follows an idle wait (or the launch), not a frame.
        if (n > 1 && gap != "" && gap > maxgap) maxgap = gap;
        if (ms > 50) slow = slow sprintf(" %.1f(app %.1f)", ms, app);
    } END {
        printf "  %d frames, slowest %.1f ms (app %.1f ms), longest gap %.1f ms\n", n, max, maxapp, maxgap;
        printf "  frames over 50 ms:%s\n", slow == "" ? " none" : slow;
    }' "$1"
}

# The frame that reads a dropped file (the one with the most application
# time) and the slowest of the frames after it.
after_read() {
    awk '/tl_app::runner: / {
        n++;
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^ms=/) ms[n] = substr($i, 4) + 0;
            if ($i ~ /^app_ms=/) app[n] = substr($i, 8) + 0;
        }
    } END {
        r = 1;
        for (i = 2; i <= n; i++) if (app[i] > app[r]) r = i;
        s = 0;
        for (i = r + 1; i <= n; i++) if (s == 0 || ms[i] > ms[s]) s = i;
        printf "  the frame that reads it: %.1f ms (app %.1f ms)\n", ms[r], app[r];
        if (s > 0) printf "  the %d frames after it: slowest %.1f ms (app %.1f ms)\n", n - r, ms[s], app[s];
    }' "$1"
}

echo "== launch to visible window ($RUNS runs, load $(cut -d' ' -f1 /proc/loadavg))"
for _ in $(seq "$RUNS"); do
    S=$(date +%s%N)
    "$TRAVLO" "$WORK/doc.json" >/dev/null 2>&1 & PID=$!
    wait_visible $PID
    echo -n "$(( ($(date +%s%N) - S) / 1000000 )) ms  "
    close_window $PID
done
echo

export TRAVLO_LOG=warn,tl_app::runner=debug
echo "== $LARGE ($(stat -c %s "$LARGE") bytes) as the launch argument"
"$TRAVLO" "$LARGE" >"$WORK/arg.log" 2>&1 & PID=$!
wait_visible $PID
sleep "${SETTLE:-6}"
close_window $PID
summarise "$WORK/arg.log"

echo "== $LARGE dropped on a running window (load $(cut -d' ' -f1 /proc/loadavg))"
"$TRAVLO" "$WORK/doc.json" >"$WORK/drop-before.log" 2>&1 & PID=$!
wait_visible $PID
sleep 1
# Only the frames from the drop on.
LINES=$(wc -l < "$WORK/drop-before.log")
"$DROP" "$(window_id)" "$LARGE"
sleep "${SETTLE:-6}"
close_window $PID
tail -n +"$((LINES + 1))" "$WORK/drop-before.log" > "$WORK/drop.log"
summarise "$WORK/drop.log"
after_read "$WORK/drop.log"

# The shell's share: with a small document every frame is mostly the layout
# (bars, tab strip, side bar, status bar) around the page.
echo "== pointer moving over the window, 3 s"
"$TRAVLO" "$WORK/doc.json" >"$WORK/move.log" 2>&1 & PID=$!
wait_visible $PID
sleep 1
LINES=$(wc -l < "$WORK/move.log")
END=$(( $(date +%s) + 3 ))
while [ "$(date +%s)" -lt "$END" ]; do
    for X in 100 400 700 1000 1300; do xdotool mousemove "$X" 300; sleep 0.02; done
done
close_window $PID
tail -n +"$((LINES + 1))" "$WORK/move.log" | awk '/tl_app::runner: / {
    for (i = 1; i <= NF; i++) if ($i ~ /^app_ms=/) { v = substr($i, 8) + 0; n++; sum += v; if (v > max) max = v }
} END { printf "  %d frames, application time mean %.2f ms, max %.2f ms\n", n, n ? sum / n : 0, max }'

# A new font size is rasterised off the frame: the frames right after a
# zoom keep to their usual times.
echo "== font size changed 8 times (Ctrl+= and Ctrl+- in turn, 0.6 s apart)"
"$TRAVLO" "$WORK/doc.json" >"$WORK/zoom.log" 2>&1 & PID=$!
wait_visible $PID
sleep 1
LINES=$(wc -l < "$WORK/zoom.log")
for KEY in ctrl+equal ctrl+minus ctrl+equal ctrl+equal ctrl+minus ctrl+minus ctrl+equal ctrl+minus; do
    xdotool key --window "$(window_id)" "$KEY"
    sleep 0.6
done
close_window $PID
tail -n +"$((LINES + 1))" "$WORK/zoom.log" > "$WORK/zoom-only.log"
summarise "$WORK/zoom-only.log"
unset TRAVLO_LOG

echo "== idle window, 10 s"
"$TRAVLO" "$WORK/doc.json" >/dev/null 2>&1 & PID=$!
wait_visible $PID
sleep 2
T1=$(awk '{print $14 + $15}' /proc/$PID/stat); sleep 10
T2=$(awk '{print $14 + $15}' /proc/$PID/stat)
echo "  $((T2 - T1)) ticks of $(getconf CLK_TCK) per second in 10 s"
close_window $PID
