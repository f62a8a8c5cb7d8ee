# What the window's tests share, sourced by each: a scratch folder, a virtual X display of the
# test's own, the game started in its window, and waits that poll for a state with a deadline.
# A test sets `transcript` to the file its game writes, and may define its own `fail` (what it
# shows beside the message) after sourcing this.
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
transcript=""
window=""

# Whatever the test started and has not ended itself: a game left by a failure is killed outright,
# as it may be the part that hangs.
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# What went wrong, and the transcript so far; the test ends.
fail() {
    echo "$1"
    cat "$transcript" 2>/dev/null || true
    exit 1
}

# Until a command succeeds: tried every tenth of a second, for 30 s at most.
wait_until() {
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# A text in the transcript.
wait_for() { wait_until grep -qsF -- "$1" "$transcript" || fail "not in the transcript: $1"; }

# An X server of the test's own, in place of the one before if any: Xvfb picks a display number
# nobody uses and writes it to the descriptor given. Its options follow the screen's.
start_display() {
    stop_display
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "$@" 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_until test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -1 "$work/display")"
}
stop_display() {
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

# The game ($zubro) in its window, writing the transcript; its options follow, and its output
# goes where the call's does.
start_game() {
    SDL_RENDER_DRIVER=software "$zubro" --transcript "$transcript" "$@" &
    game_pid=$!
}

# The game's window (in `window`) once the banner's last line is in the transcript, which the
# prompt follows at once, and the window is shown.
wait_for_window() {
    wait_for "Puvodni pravidla"
    wait_until shown_window || fail "the window is not shown"
}
shown_window() {
    window=$(xdotool search --onlyvisible --name '^ZUBRO' 2>/dev/null || true)
    [ -n "$window" ]
}

# Until the game has ended (the message if not); its status in game_status.
wait_for_end() {
    wait_until game_ended || fail "$1"
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=""
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
