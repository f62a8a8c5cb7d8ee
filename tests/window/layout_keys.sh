#!/usr/bin/env bash
# The window under a virtual X display with the Czech and the French keyboard layout: the keys
# e 2 e 4 pressed without Shift (keysyms e ecaron e ccaron on the Czech layout, e eacute e
# apostrophe on the French one) play e2e4, and letters follow the layout as printed (the Czech
# Z is where the US layout has its Y). Usage: layout_keys.sh ZUBRO
set -Eeuo pipefail
zubro=$1
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "failed at line $LINENO"; [ -n "$transcript" ] && cat "$transcript"' ERR

# A display of its own for each layout (Xvfb picks a number nobody uses and writes it to the
# descriptor given), with the layout set before any key is sent: keys sent through the XTEST
# device bring that device's keymap to the keyboard, so a layout set after them may not hold.
# -noreset: the layout stays when setxkbmap, the only client then, disconnects.
start_display() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    export DISPLAY=":$(head -1 "$work/display")"
    setxkbmap "$1"
}

transcript=""
wait_for() { # text in the transcript, within 30 s
    for _ in $(seq 300); do grep -qF -- "$1" "$transcript" 2>/dev/null && return 0; sleep 0.1; done
    echo "not in the transcript: $1"; cat "$transcript"; exit 1
}

# One game a layout: two players, the move by the number row, the end.
play_with_layout() {
    local layout=$1
    shift
    start_display "$layout"
    transcript="$work/transcript.$layout"
    SDL_RENDER_DRIVER=software "$zubro" --transcript "$transcript" >/dev/null 2>&1 &
    game_pid=$!
    wait_for "Puvodni pravidla" # the banner's last line: the prompt follows at once
    local window
    window=$(xdotool search --sync --onlyvisible --name '^ZUBRO')
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool type --window "$window" "MZ"
    xdotool key --window "$window" Return
    wait_for "HRAC - HRAC aktivovano"
    xdotool key --window "$window" "$@"
    wait_for " PROVEDEN TAH: pE2-E4 "
    xdotool type --window "$window" "EN"
    # The game ends on the key's press, and its window may be gone before the release is sent.
    xdotool key --window "$window" Return 2>/dev/null || true
    wait "$game_pid"
    game_pid=""
    for line in "Zadej tah:MZ" "Zadej tah:e2e4" "Zadej tah:EN"; do
        grep -qxF "$line" "$transcript" || { echo "$layout: no \"$line\""; cat "$transcript"; exit 1; }
    done
}

play_with_layout cz e ecaron e ccaron
play_with_layout fr e eacute e apostrophe
echo "e2e4 by the number row without Shift on the Czech and the French layout"
