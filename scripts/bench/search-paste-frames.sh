#!/usr/bin/env bash
# Frame times of the real window under Xvfb while a search text is pasted
# into the search bar over a document: the pattern file is put on the
# clipboard and pasted with ctrl+v into the search field, with the regex box
# ticked first when asked.
#
# Usage: [LOAD=busy processes] [SETTLE=seconds] [PERF=out.data] scripts/bench/search-paste-frames.sh BUILD_DIR FILE PATTERN_FILE [regex]
#   FILE          the document the window opens
#   PATTERN_FILE  the search text, pasted whole
# The inputs of docs/perf-editor.md ("Pasting a search text") come from
# `python3 scripts/bench/make-hostile.py DIR` (DIR as hostile.sh uses it,
# /tmp/travlo-hostile by default):
#   DIR/x-3k.json DIR/search-calls-5.txt regex      five levels of calls
#   DIR/x-57m.json DIR/search-calls-6.txt regex     six levels
#   DIR/zeros-16m.json P regex, P holding (?s:(.))*(?<=x)
#   DIR/x-57m.json P regex, P holding .*
#   DIR/x-3k.json DIR/literal-2m.txt                a 2,000,000-character literal
# and from `python3 scripts/bench/make-replace-inputs.py DIR`:
#   DIR/x900.json DIR/literal-2m.txt                a 2 MB literal over a small document
#   DIR/x900.json DIR/literal-60m.txt               a 60 MB literal
# PERF records a profile of the program (perf record -g) from the paste
# until the window is idle.
#
# Prints the application's part of each frame ("app_ms" of the runner's
# DEBUG events on tl_app::runner) from the paste until the window has been
# idle for SETTLE seconds (default 3), the longest frames, and the
# program's memory before and after (SHOT=FILE.png also saves a screenshot,
# which shows the counter).
set -euo pipefail

BUILD=${1:?build dir}
FILE=${2:?document}
PATTERN=${3:?pattern file}
REGEX=${4:-}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
for input in "$FILE" "$PATTERN"; do [ -f "$input" ] || { echo "missing $input" >&2; exit 1; }; done
command -v xclip >/dev/null || { echo "missing xclip (bash scripts/install-deps.sh)" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/search-bar.sh"
# xclip serves the clipboard until it is ended; it ends with the script.
XCLIP=
stop_xclip() { if [ -n "$XCLIP" ]; then kill "$XCLIP" 2>/dev/null || true; wait "$XCLIP" 2>/dev/null || true; fi; }
trap 'stop_xclip; stop_profile; stop_busy; cleanup_window_env' EXIT

echo "== $(basename "$FILE") ($(stat -c %s "$FILE") bytes), $(basename "$PATTERN") ($(stat -c %s "$PATTERN") bytes)${REGEX:+, regex}, load $(cut -d' ' -f1-3 /proc/loadavg)"
start_travlo "$FILE" "${LOAD_WAIT:-8}"
open_search_bar "$REGEX"
xclip -quiet -selection clipboard -i "$PATTERN" >/dev/null 2>&1 &
XCLIP=$!
until [ "$(xclip -o -selection clipboard -t TARGETS 2>/dev/null | wc -l)" -gt 0 ]; do sleep 0.05; done
sleep 1
MARK=$(wc -l < "$WORK/app.log")
BEFORE=$(grep VmRSS "/proc/$APP/status" | awk '{print $2}')
PEAK_BEFORE=$(grep VmHWM "/proc/$APP/status" | awk '{print $2}')
start_profile
xdotool key ctrl+v
wait_idle
stop_profile
frames_after "$MARK"
echo "  memory: before the paste $((BEFORE / 1024)) MB (peak $((PEAK_BEFORE / 1024)) MB), now $(grep VmRSS "/proc/$APP/status" | awk '{printf "%.0f MB", $2 / 1024}'), peak $(grep VmHWM "/proc/$APP/status" | awk '{printf "%.0f MB", $2 / 1024}')"
if [ -n "${SHOT:-}" ]; then import -window root "$SHOT" 2>/dev/null || true; fi

close_travlo
