# Sourced by the window benchmarks: a private Xvfb display with Mesa's
# software renderer and a fresh home folder under $WORK (made here), both
# removed when the script exits. Settings members may be given in
# $WINDOW_SETTINGS (JSON members merged into the default settings).
# The display is the first free one from $XVFB_DISPLAY_FROM (default 95), so
# that scripts run at the same time, or beside other X servers, can be kept
# apart.
for tool in Xvfb xdpyinfo xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (bash scripts/install-deps.sh)" >&2; exit 1; }
done
WORK=$(mktemp -d /tmp/tl-window-bench.XXXXXX)
XVFB=
BUSY=()
# LOAD=N busy processes beside the program until the script ends (default 0:
# the machine as it is).
start_busy() {
    local _
    for _ in $(seq "${LOAD:-0}"); do (while :; do :; done) & BUSY+=($!); done
}
stop_busy() {
    local pid
    for pid in "${BUSY[@]}"; do kill "$pid" 2>/dev/null || true; done
    BUSY=()
}
cleanup_window_env() {
    stop_busy
    if [ -n "$XVFB" ]; then
        kill "$XVFB" 2>/dev/null || true
        wait "$XVFB" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup_window_env EXIT
D=${XVFB_DISPLAY_FROM:-95}
while :; do
    while [ -e /tmp/.X11-unix/X$D ] || [ -e /tmp/.X$D-lock ]; do D=$((D + 1)); done
    Xvfb :$D -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB=$!
    # Ready once it answers; a server that ended lost the number to another.
    for _ in $(seq 100); do
        DISPLAY=:$D xdpyinfo >/dev/null 2>&1 && break
        kill -0 "$XVFB" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$XVFB" 2>/dev/null && DISPLAY=:$D xdpyinfo >/dev/null 2>&1 && break
    kill "$XVFB" 2>/dev/null || true
    wait "$XVFB" 2>/dev/null || true
    D=$((D + 1))
    XVFB=
    [ "$D" -lt "$((${XVFB_DISPLAY_FROM:-95} + 50))" ] || { echo "no display of :${XVFB_DISPLAY_FROM:-95} to +49 starts" >&2; exit 1; }
done
export DISPLAY=:$D LIBGL_ALWAYS_SOFTWARE=1 NO_COLOR=1
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share \
       XDG_CACHE_HOME=$WORK/home/.cache XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/travlo"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${WINDOW_SETTINGS:-}" ]; then
    echo "{\"schemaVersion\": 1, ${WINDOW_SETTINGS}}" > "$XDG_CONFIG_HOME/travlo/settings.json"
fi

# The program's visible window, if any; and a wait for it while the program
# with pid $1 runs.
window_id() { xdotool search --onlyvisible --name '^Ordelle$' 2>/dev/null | head -1; }
wait_visible() {
    until [ -n "$(window_id)" ]; do
        kill -0 "$1" 2>/dev/null || { echo "travlo exited early" >&2; exit 1; }
        sleep 0.005
    done
}

# The per-frame application times ("app_ms" of the runner's DEBUG events on
# tl_app::runner) in a log read from standard input, as one summary line.
app_ms_summary() {
    grep -o 'app_ms=[0-9.]*' | cut -d= -f2 | sort -n | awk '
        { v[NR] = $1 }
        END {
            if (NR == 0) { print "  no frames"; exit 1 }
            printf "  %d frames: app_ms median %.2f  p95 %.2f  max %.2f\n", NR, v[int(NR / 2) + 1], v[int(NR * 0.95) + 1], v[NR]
        }'
}
