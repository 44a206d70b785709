#!/usr/bin/env bash
# The history in the real window under Xvfb when its work is large or its
# files are in the way, each step in a fresh home:
#   1. Query with a text over 500 entries of 234,000 bytes (every stored
#      text is compared), three times;
#   2. Restore of an entry of 60,000,000 bytes (its text file is read);
#   3. another program holding history.db in exclusive locking mode for
#      30 s: a Format and opening History meanwhile, what the page shows,
#      then a Format after the lock is gone (is it recorded?);
#   4. the program killed (SIGKILL) after a Format of a 285,781-byte
#      document while its text file is written and its row is not (another
#      program holds the database's write lock for a moment, which makes
#      the instant certain): text files of the history folder that no entry
#      names, after the kill and after the next start;
#   5. a file-size limit of 1,000,000 bytes (prlimit) with a fresh cache
#      folder: the start, Minify of a 4 MB document (which records it) and
#      Save over it.
#
# Usage: scripts/bench/history-stalls.sh [BUILD_DIR] [STEP...]
#   (all steps by default). Prints the application's part of each step's
#   frames ("app_ms" of the runner's DEBUG events on tl_app::runner) and
#   the load average beside it; the machine may be shared, so say so with
#   any figure. The window is 1280 x 800 at 100 % in English; the clicks
#   go to where that layout puts the side bar's History entry, the search
#   field, the Query button and the first row's Restore.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD=${1:-build}
shift || true
STEPS=${*:-1 2 3 4 5}
TRAVLO=$BUILD/travlo/travlo
CLOSE=$BUILD/tl-app/runner/tl-close-window
for tool in "$TRAVLO" "$CLOSE"; do
    [ -x "$tool" ] || { echo "missing $tool (build travlo tl-close-window)" >&2; exit 1; }
done
command -v prlimit >/dev/null || { echo "missing prlimit (util-linux)" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/window-env.sh"

LOG=$WORK/app.log
DATA=$XDG_DATA_HOME/travlo
BLOBS=$XDG_CACHE_HOME/travlo/history
APP=

fresh_home() {
    rm -rf "$HOME" "$WORK/locked"
    mkdir -p "$XDG_CONFIG_HOME/travlo" "$DATA"
    echo '{"schemaVersion": 1, "locale": "en-US", "theme": "light", "history": {"enabled": true, "maxRecords": 500}}' \
        > "$XDG_CONFIG_HOME/travlo/settings.json"
}
# launch [PREFIX...] -- [ARGS...]: starts the program (after PREFIX, such
# as prlimit) and waits for its window.
launch() {
    local prefix=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do prefix+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    TRAVLO_LOG=info,tl_app::runner=debug "${prefix[@]}" "$TRAVLO" "$@" >> "$LOG" 2>&1 &
    APP=$!
    wait_visible "$APP"
    WIN=$(window_id)
    sleep 1.5
}
close() {
    "$CLOSE" "$WIN"
    wait "$APP" || true
}
mark() { wc -l < "$LOG"; }
frames_since() {
    echo "$1 (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    tail -n +"$(($2 + 1))" "$LOG" | grep 'tl_app::runner' | app_ms_summary || true
}
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
show_history() {
    click 50 435
    sleep 0.3
    xdotool mousemove --window "$WIN" 600 790
}
rows() { python3 -c "import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT count(*) FROM history').fetchone()[0])" "$DATA/history.db"; }
# Text files of the history folder that no entry names.
unnamed() {
    python3 - "$DATA/history.db" "$BLOBS" <<'EOF'
import os, sqlite3, sys
named = set()
if os.path.exists(sys.argv[1]):
    con = sqlite3.connect(sys.argv[1])
    named = {os.path.basename(p) for (p,) in con.execute("SELECT blob_path FROM history WHERE blob_path IS NOT NULL")}
files = os.listdir(sys.argv[2]) if os.path.isdir(sys.argv[2]) else []
print(" ".join(f"{f}({os.path.getsize(os.path.join(sys.argv[2], f))} bytes)" for f in sorted(files) if f not in named) or "none")
EOF
}
# Until the locking program started last ($LOCKER) says it holds the lock.
wait_locked() {
    until [ -e "$WORK/locked" ]; do
        kill -0 "$LOCKER" 2>/dev/null || { echo "the lock could not be taken" >&2; exit 1; }
        sleep 0.05
    done
}
type_doc() {  # the first tab's editor: a small document, then Format
    click 400 400
    xdotool type --delay 20 '[1, 2, 3]'
    sleep 0.3
}
json_doc() {  # json_doc FILE BYTES: a pretty JSON array of about BYTES bytes
    python3 - "$1" "$2" <<'EOF'
import json, sys
items, size = [], 0
while size < int(sys.argv[2]):
    items.append({"id": len(items), "name": f"item {len(items)}", "tags": ["a", "b"], "ok": True})
    size += 80
open(sys.argv[1], "w").write(json.dumps(items, indent=2))
EOF
}

for step in $STEPS; do
    fresh_home
    case $step in
    1)
        python3 "$root/scripts/bench/make-history-db.py" "$DATA/history.db" "$root/bench/data/twitter.json" 500 234000
        launch --
        show_history
        sleep 2
        click 337 183  # the search field
        xdotool type --delay 20 'no such text'
        sleep 0.5
        from=$(mark)
        for _ in 1 2 3; do
            click 507 183  # Query
            sleep 1.5
        done
        frames_since "1. Query with a text, 500 entries of 234,000 bytes, three times" "$from"
        close
        ;;
    2)
        python3 "$root/scripts/bench/make-history-db.py" "$DATA/history.db" "$root/bench/data/twitter.json" 1 60000000 "$BLOBS"
        launch --
        show_history
        sleep 2
        from=$(mark)
        click 1145 213  # Restore of the first row
        sleep 4
        frames_since "2. Restore of an entry of 60,000,000 bytes, and 4 s after" "$from"
        xdotool mousemove --window "$WIN" 600 780
        sleep 0.3
        import -window "$WIN" "${HISTORY_SHOTS:-/tmp}/history-restored.png" 2>/dev/null || true
        echo "  screenshot: ${HISTORY_SHOTS:-/tmp}/history-restored.png"
        close
        ;;
    3)
        python3 "$root/scripts/bench/make-history-db.py" "$DATA/history.db" "$root/bench/data/twitter.json" 3 1000
        # Taken before the program opens the database: once another
        # connection has it open, exclusive locking mode cannot be had.
        python3 - "$DATA/history.db" "$WORK/locked" <<'EOF' &
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("PRAGMA locking_mode = EXCLUSIVE")
con.execute("BEGIN IMMEDIATE")
con.execute("UPDATE history SET title = title WHERE id = 1")
con.execute("COMMIT")
open(sys.argv[2], "w").close()
time.sleep(30)
con.close()
EOF
        LOCKER=$!
        wait_locked
        before=$(date +%s.%N)
        launch --
        from=$(mark)
        type_doc
        xdotool key shift+alt+f
        sleep 1
        show_history
        sleep 12
        frames_since "3. Format and History while another program holds the database (12 s)" "$from"
        import -window "$WIN" "$WORK/locked-page.png" 2>/dev/null && cp "$WORK/locked-page.png" "${HISTORY_SHOTS:-/tmp}/history-locked-page.png"
        echo "  page screenshot: ${HISTORY_SHOTS:-/tmp}/history-locked-page.png"
        wait "$LOCKER"
        echo "  lock gone $(awk -v a="$before" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s after the start; rows: $(rows)"
        click 100 160  # JSON Parse in the side bar
        sleep 0.3
        xdotool key shift+alt+f
        sleep 2
        echo "  rows 2 s after a Format: $(rows) (3 before)"
        close
        ;;
    4)
        json_doc "$WORK/doc.json" 285000
        echo "4. kill -9 after a Format of a $(stat -c %s "$WORK/doc.json")-byte document"
        launch -- "$WORK/doc.json"
        python3 - "$DATA/history.db" "$WORK/locked" <<'EOF' &
import sqlite3, sys, time
con = sqlite3.connect(sys.argv[1], isolation_level=None)
con.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
time.sleep(3)
con.execute("COMMIT")
EOF
        LOCKER=$!
        wait_locked
        xdotool key --window "$WIN" shift+alt+f
        sleep 0.5
        echo "  history folder before the kill: $(ls "$BLOBS" 2>/dev/null | tr '\n' ' ')"
        kill -9 "$APP"
        wait "$APP" 2>/dev/null || true
        wait "$LOCKER"
        echo "  unnamed text files after the kill: $(unnamed)"
        launch --
        sleep 1
        echo "  after the next start: $(unnamed)"
        close
        ;;
    5)
        json_doc "$WORK/doc.json" 4000000
        sum=$(md5sum < "$WORK/doc.json")
        rm -rf "$XDG_CACHE_HOME"
        echo "5. file-size limit 1,000,000 bytes, fresh cache folder"
        launch prlimit --fsize=1000000 -- "$WORK/doc.json"
        echo "  window up"
        xdotool key --window "$WIN" shift+alt+m
        sleep 3
        kill -0 "$APP" 2>/dev/null && echo "  after Minify: running" || echo "  after Minify: ENDED"
        echo "  warning: $(grep -o '历史记录写入失败.*' "$LOG" | tail -1)"
        echo "  history text files: $(ls "$BLOBS" 2>/dev/null | wc -l)"
        xdotool key --window "$WIN" ctrl+s
        sleep 2
        kill -0 "$APP" 2>/dev/null && echo "  after Save: running" || echo "  after Save: ENDED"
        [ "$(md5sum < "$WORK/doc.json")" = "$sum" ] && echo "  document unchanged" || echo "  document CHANGED"
        echo "  temporary files left beside it: $(ls -A "$WORK" | grep -c '^\.doc\.json' || true)"
        close
        ;;
    esac
done
