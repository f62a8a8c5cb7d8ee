#!/usr/bin/env bash
# The window going away without being closed ends the game as closing it does: the farewell, the
# game record written, status 0. Under a virtual X display (Xvfb) with a window manager (openbox),
# three times: the window destroyed by another program (xdotool windowclose), the display lost
# (the X server ended) while the game waits for a move, and the display lost while the game,
# ended by a signal, closes its window (as when a desktop session ends: the X server ends and the
# programs get a signal together). Usage: window_gone.sh ZUBRO
set -euo pipefail
zubro=$1
source "$(dirname "$0")/common.sh"
fail() {
    echo "$how: $1"
    cat "$run/out" "$run/err" "$run/transcript" 2>/dev/null || true
    exit 1
}

for how in destroyed display_lost ended_and_lost; do
    run="$work/$how"
    mkdir "$run"
    transcript="$run/transcript"
    start_display
    # openbox runs its start-up command once it manages the screen.
    openbox --startup "sh -c 'echo up >$run/wm_up'" >"$run/wm.log" 2>&1 &
    wm_pid=$!
    wait_until test -s "$run/wm_up" || fail "openbox did not start"

    start_game --pgn "$run/game.pgn" >"$run/out" 2>"$run/err"
    wait_for_window
    xdotool type --window "$window" MZ
    xdotool key --window "$window" Return
    wait_for "HRAC - HRAC aktivovano"
    xdotool type --window "$window" e2e4
    wait_for " PROVEDEN TAH: pE2-E4"

    if [ "$how" = destroyed ]; then
        xdotool windowclose "$window"
    elif [ "$how" = display_lost ]; then
        kill "$xvfb_pid"
    else
        # The game writes its record first and then closes the window: the X server ends then,
        # the record seen as soon as it is there (every hundredth of a second, 30 s at most).
        kill -TERM "$game_pid"
        for _ in $(seq 3000); do
            grep -qsxF "1. e4 *" "$run/game.pgn" && break
            sleep 0.01
        done
        kill "$xvfb_pid"
    fi
    wait_for_end "still running 30 s after the window went away"
    [ "$game_status" = 0 ] || fail "status $game_status"
    [ "$(cat "$run/out")" = "$(printf 'Loading...\n\n ZUBRO od Kravla')" ] || fail "no farewell"
    grep -qxF "1. e4 *" "$run/game.pgn" || fail "the game is not in the record"

    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
    stop_display
done
echo "the window destroyed from outside and the display lost, waiting or while the game ends, each end with the farewell and the record"
