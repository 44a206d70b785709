# Sourced by the search bar's window benchmarks, after window-env.sh: the
# program started over a document and its search bar opened (1280 x 800
# window, English, 100 %). LOAD=N runs N busy processes beside the program
# while the script runs (default 0: the machine as it is).

start_busy
trap 'stop_profile; cleanup_window_env' EXIT

# Starts $TRAVLO over $1 with the runner's frame events in $WORK/app.log,
# sets APP and WIN, and waits $2 seconds (default 5) for the file to be read
# and validated.
start_travlo() {
    TRAVLO_LOG=tl_app::runner=debug "$TRAVLO" "$1" > "$WORK/app.log" 2>&1 &
    APP=$!
    WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ordelle$' | head -1)
    sleep "${2:-5}"
}

# Opens the search bar (ctrl+f) and, when $1 is set, ticks its regex box and
# puts the keyboard back into the search field.
open_search_bar() {
    xdotool mousemove --window "$WIN" 900 500
    xdotool key ctrl+f
    sleep 1
    if [ -n "${1:-}" ]; then
        xdotool mousemove --window "$WIN" 523 181 click 1
        xdotool mousemove --window "$WIN" 900 500
        sleep 1
        xdotool mousemove --window "$WIN" 303 181 click 1
    fi
}

# Closes the window and waits for the program to end.
close_travlo() {
    xdotool windowclose "$WIN" 2>/dev/null || kill "$APP"
    wait "$APP" 2>/dev/null || true
}

# Waits until the window has drawn no frame for SETTLE seconds (default 3).
wait_idle() {
    local lines=-1 now
    while :; do
        sleep "${SETTLE:-3}"
        now=$(wc -l < "$WORK/app.log")
        [ "$now" -eq "$lines" ] && break
        lines=$now
    done
}

# With PERF naming a file: a profile of the program (perf record -g) from
# start_profile to stop_profile.
PERF_PID=
start_profile() {
    [ -n "${PERF:-}" ] || return 0
    perf record -g -o "$PERF" -p "$APP" >/dev/null 2>&1 &
    PERF_PID=$!
    sleep 0.5
}
stop_profile() {
    [ -n "$PERF_PID" ] || return 0
    kill -INT "$PERF_PID"
    wait "$PERF_PID" 2>/dev/null || true
    PERF_PID=
}

# The frames logged after line $1 of the log: their summary and the five
# longest.
frames_after() {
    tail -n +"$(($1 + 1))" "$WORK/app.log" | app_ms_summary
    echo "  longest: $(tail -n +"$(($1 + 1))" "$WORK/app.log" | grep -o 'app_ms=[0-9.]*' | cut -d= -f2 | sort -n | tail -5 | tr '\n' ' ')"
}
