#!/usr/bin/env bash
# Frame times of the real window under Xvfb while the search bar replaces:
# a copy of the document is opened, the replace row opened (ctrl+h), the
# search text and the replacement pasted from files, and "Replace" (one) or
# "Replace all" clicked once the count is complete. Then the tab is saved
# (ctrl+s) and the saved file compared with what the replacement must give.
#
# Usage: [LOAD=busy processes] [SETTLE=seconds] [SHOT=out.png] [UNDO=1] [PERF=out.data]
#        scripts/bench/search-replace-frames.sh BUILD_DIR FILE SEARCH_FILE REPLACEMENT_FILE one|all
#
# The rows of docs/perf-editor.md ("Replacing"):
#   python3 scripts/bench/make-replace-inputs.py DIR
#   DIR/x900.json DIR/x.txt DIR/r70k.txt all     904 bytes grown to 63 MB
#   DIR/zeros-60m.json DIR/zero.txt DIR/one.txt one   one digit in 60 MB
# The search is literal and case-sensitive only in what the files hold: the
# expected file is the document with the first (one) or every (all)
# occurrence replaced, which the literal search finds for these inputs.
#
# Prints the application's part of each frame ("app_ms" of the runner's
# DEBUG events on tl_app::runner) from the click until the window has been
# idle for SETTLE seconds (default 3), the longest frames, the program's
# memory before and after, and whether the saved file is the expected one.
# PERF records a profile of the program (perf record -g) from the click
# until the window is idle. UNDO=1 (a normal text only) presses ctrl+z in the editor afterwards and
# checks that the saved file is the document again.
set -euo pipefail

BUILD=${1:?build dir}
FILE=${2:?document}
SEARCH=${3:?search text file}
REPLACEMENT=${4:?replacement file}
WHICH=${5:?one or all}
TRAVLO=$BUILD/travlo/travlo
[ -x "$TRAVLO" ] || { echo "missing $TRAVLO" >&2; exit 1; }
for input in "$FILE" "$SEARCH" "$REPLACEMENT"; do [ -f "$input" ] || { echo "missing $input" >&2; exit 1; }; done
command -v xclip >/dev/null || { echo "missing xclip (bash scripts/install-deps.sh)" >&2; exit 1; }
WINDOW_SETTINGS='"locale": "en-US", "theme": "light"'
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/search-bar.sh"

DOC=$WORK/$(basename "$FILE")
cp "$FILE" "$DOC"
EXPECTED=$WORK/expected
python3 - "$FILE" "$SEARCH" "$REPLACEMENT" "$WHICH" "$EXPECTED" <<'PY'
import sys
doc, search, repl, which, out = sys.argv[1:]
text = open(doc, "rb").read()
s, r = open(search, "rb").read(), open(repl, "rb").read()
open(out, "wb").write(text.replace(s, r, 1 if which == "one" else -1))
PY

# Puts a file on the clipboard and pastes it into the focused field.
paste_file() {
    xclip -selection clipboard -i < "$1"
    xdotool key ctrl+a
    xdotool key ctrl+v
}
memory() { grep "$1" "/proc/$APP/status" | awk '{printf "%.0f MB", $2 / 1024}'; }

echo "== $(basename "$FILE") ($(stat -c %s "$FILE") bytes), replace $WHICH: $(stat -c %s "$SEARCH") bytes by $(stat -c %s "$REPLACEMENT"), load $(cut -d' ' -f1-3 /proc/loadavg)"
start_travlo "$DOC" "${LOAD_WAIT:-8}"
xdotool mousemove --window "$WIN" 900 500
xdotool key ctrl+h
sleep 1
paste_file "$SEARCH"
sleep 1
# The replace field (1280 x 800 window, English, 100 %).
xdotool mousemove --window "$WIN" 300 230 click 1
paste_file "$REPLACEMENT"
xdotool mousemove --window "$WIN" 900 500
wait_idle
MARK=$(wc -l < "$WORK/app.log")
echo "  memory before: $(memory VmRSS) (peak $(memory VmHWM))"
# "Replace" and "Replace all".
if [ "$WHICH" = one ]; then X=432; else X=510; fi
start_profile
xdotool mousemove --window "$WIN" "$X" 230 click 1
xdotool mousemove --window "$WIN" 900 500
wait_idle
stop_profile
frames_after "$MARK"
echo "  memory after: $(memory VmRSS) (peak $(memory VmHWM))"
if [ -n "${SHOT:-}" ]; then import -window root "$SHOT" 2>/dev/null || true; fi
xdotool key ctrl+s
sleep 3
if cmp -s "$DOC" "$EXPECTED"; then echo "  saved: as expected"; else echo "  saved: DIFFERS from the expected text"; fi
if [ -n "${UNDO:-}" ]; then
    xdotool mousemove --window "$WIN" 400 400 click 1
    xdotool key ctrl+z
    sleep 1
    xdotool key ctrl+s
    sleep 3
    if cmp -s "$DOC" "$FILE"; then echo "  undone and saved: the document again"; else echo "  undone and saved: DIFFERS from the document"; fi
fi
close_travlo
