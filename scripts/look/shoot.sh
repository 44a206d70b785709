#!/usr/bin/env bash
# Screenshots of the program in a private Xvfb display, driven by a list of
# steps, for looking at the interface and measuring it (measure.py).
#
# Usage: scripts/look/shoot.sh OUT_DIR BUILD_DIR STEPS...
#   Each step: shot:NAME (save OUT_DIR/NAME.png), key:KEYS (xdotool key
#   names), type:TEXT, click:X,Y (window pixels), hover:X,Y, wait:SECONDS,
#   side:N (click the N-th line of text of the side bar, from 0, as the
#   last shot shows it), framed:THEME:N (click the N-th framed control of
#   the page's first row in the last shot).
# Environment: SIZE (900x600: the screen's and the window's size), SETTINGS (JSON members merged into the
#   default settings), DISPLAY_NUMBER (first display number tried, 280).
set -euo pipefail
out=$1 build=$2
shift 2
mkdir -p "$out"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d /tmp/tl-look.XXXXXX)
n=${DISPLAY_NUMBER:-280}
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 "${SIZE:-900x600}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
    local rc=$?
    if [[ -n $app ]]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    rm -rf "$work"
    exit "$rc"
}
trap cleanup EXIT
export DISPLAY=":$n" HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run LIBGL_ALWAYS_SOFTWARE=1 NO_COLOR=1
unset LANGUAGE LC_ALL LC_MESSAGES
mkdir -p "$XDG_CONFIG_HOME/travlo" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
python3 - "$XDG_CONFIG_HOME/travlo/settings.json" "${SETTINGS:-}" <<'PY'
import json, sys
v = {"schemaVersion": 1, "locale": "zh-CN", "theme": "system", "fontScale": 1.0, "indentSize": 2,
     "sortKeys": False, "recentFiles": [], "maxRecentFiles": 10,
     "editor": {"showLineNumbers": True, "wordWrap": False, "tabSize": 2},
     "history": {"enabled": True, "maxRecords": 500}}
if sys.argv[2]:
    v.update(json.loads(sys.argv[2]))
open(sys.argv[1], "w").write(json.dumps(v, ensure_ascii=False) + "\n")
PY
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
"$build/travlo/travlo" >"$work/app.log" 2>&1 &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
[[ -n $win ]] || { echo "no window; log:" >&2; cat "$work/app.log" >&2; exit 1; }
# The window fills the screen (it opens at its own default size).
size=${SIZE:-900x600}
xdotool windowmove "$win" 0 0 windowsize "$win" "${size%x*}" "${size#*x}"
sleep 1.5
last=
for step in "$@"; do
    kind=${step%%:*} arg=${step#*:}
    case $kind in
        shot) import -window "$win" "$out/$arg.png"; last=$out/$arg.png ;;
        key) for k in $arg; do xdotool key --window "$win" "$k"; sleep 0.2; done ;;
        type) xdotool type --delay 30 "$arg" ;;
        click) xdotool mousemove --window "$win" ${arg/,/ } click 1; sleep 0.3 ;;
        hover) xdotool mousemove --window "$win" ${arg/,/ }; sleep 0.2; xdotool mousemove_relative 1 0; sleep 0.9 ;;
        side) at=$(python3 "$here/measure.py" side-entry "$last" "$arg")
              xdotool mousemove --window "$win" ${at/,/ } click 1; sleep 0.5 ;;
        framed) at=$(python3 "$here/measure.py" framed "$last" ${arg/:/ })
                xdotool mousemove --window "$win" ${at/,/ } click 1; sleep 0.5 ;;
        wait) sleep "$arg" ;;
        *) echo "unknown step $step" >&2; exit 2 ;;
    esac
done
