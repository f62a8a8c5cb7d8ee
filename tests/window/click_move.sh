#!/usr/bin/env bash
# The window under a virtual X display (Xvfb on a free display number): two clicks, on e2 and on
# e4, play the move as if typed, and the computer answers; a pawn clicked to the last rank takes
# its piece from the chooser. Usage: click_move.sh ZUBRO
set -euo pipefail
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

# Xvfb picks a display nobody uses and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

SDL_RENDER_DRIVER=software "$zubro" --transcript "$work/transcript" >/dev/null 2>&1 &
game_pid=$!

wait_for() { # text in the transcript, within 30 s
    for _ in $(seq 300); do grep -qF -- "$1" "$work/transcript" 2>/dev/null && return 0; sleep 0.1; done
    echo "not in the transcript: $1"; cat "$work/transcript"; exit 1
}
wait_for "Puvodni pravidla" # the banner's last line: the prompt follows at once
window=$(xdotool search --sync --onlyvisible --name '^ZUBRO')
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 640))
sleep 0.2

# The centre of a square of the board: 20 pixels a square from (10, 10), a8 at the top left.
click_square() {
    local file=$(( $(printf '%d' "'${1:0:1}") - 97 )) rank=${1:1:1}
    local x=$(( (20 + 20 * file) * scale )) y=$(( (20 + 20 * (8 - rank)) * scale ))
    xdotool mousemove --window "$window" "$x" "$y" click 1
}
click_square e2
sleep 0.3
click_square e4
wait_for "Pocitac zahral:"
grep -qxF "Zadej tah:e2e4" "$work/transcript" || { echo "no e2e4 typed"; cat "$work/transcript"; exit 1; }
grep -qF " PROVEDEN TAH: pE2-E4 " "$work/transcript"
# A promotion: the position set up (a white pawn on a7), two players, the pawn clicked to a8 and
# the knight chosen in the chooser beside the board (its fourth box, from (190, 110), 24 apart).
for entry in PB A Ke1 pa7 "" Kh8 "" B N MZ; do
    [ -n "$entry" ] && xdotool type --window "$window" "$entry"
    xdotool key --window "$window" Return
done
wait_for "HRAC - HRAC aktivovano"
sleep 0.2
click_square a7
sleep 0.2
click_square a8
sleep 0.3
xdotool mousemove --window "$window" $(( (190 + 3 * 24 + 10) * scale )) $(( 120 * scale )) click 1
wait_for " PROVEDEN TAH: pA7-A8J "
# A click off the board gives no key: the prompt stays empty until the command typed.
xdotool mousemove --window "$window" $((600 * scale)) $((400 * scale)) click 1
xdotool type --window "$window" "EN"
xdotool key --window "$window" Return
wait "$game_pid"
game_pid=""
grep -qxF "Zadej tah:EN" "$work/transcript" || { echo "not ended by EN"; cat "$work/transcript"; exit 1; }
echo "e2e4 by two clicks and a promotion by the chooser in the window"
