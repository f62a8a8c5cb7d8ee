#!/usr/bin/env bash
# The window going away without being closed ends the game as closing it does: the farewell, the
# game record written, status 0. Twice under a virtual X display (Xvfb) with a window manager
# (openbox): the window destroyed by another program (xdotool windowclose), and the display
# lost (the X server ended). Usage: window_gone.sh ZUBRO
set -euo pipefail
zubro=$1
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$how: $1"; cat "$run/out" "$run/err" "$run/transcript" 2>/dev/null; exit 1; }
wait_for_file() { # something in it, within 30 s
    for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
    return 1
}
wait_for() { # text in the transcript, within 30 s
    for _ in $(seq 300); do grep -qF -- "$1" "$run/transcript" 2>/dev/null && return 0; sleep 0.1; done
    fail "not in the transcript: $1"
}

for how in destroyed display_lost; do
    run="$work/$how"
    mkdir "$run"
    # Xvfb picks a display nobody uses and writes its number to the descriptor given.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
    xvfb_pid=$!
    wait_for_file "$run/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$run/display")"
    # openbox runs its start-up command once it manages the screen.
    openbox --startup "sh -c 'echo up >$run/wm_up'" >"$run/wm.log" 2>&1 &
    wm_pid=$!
    wait_for_file "$run/wm_up" || fail "openbox did not start"

    SDL_RENDER_DRIVER=software "$zubro" --transcript "$run/transcript" --pgn "$run/game.pgn" \
        >"$run/out" 2>"$run/err" &
    game_pid=$!
    wait_for "Puvodni pravidla"
    window=$(xdotool search --sync --onlyvisible --name '^ZUBRO')
    xdotool type --window "$window" MZ
    xdotool key --window "$window" Return
    wait_for "HRAC - HRAC aktivovano"
    xdotool type --window "$window" e2e4
    wait_for " PROVEDEN TAH: pE2-E4"
    sleep 0.3 # the window repainted and idle

    if [ "$how" = destroyed ]; then
        xdotool windowclose "$window"
    else
        kill "$xvfb_pid"
    fi
    for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "still running 20 s after the window went away"
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [ "$status" = 0 ] || fail "status $status"
    [ "$(cat "$run/out")" = "$(printf 'Loading...\n\n ZUBRO od Kravla')" ] || fail "no farewell"
    grep -qxF "1. e4 *" "$run/game.pgn" || fail "the game is not in the record"

    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
echo "the window destroyed from outside and the display lost each end with the farewell and the record"
