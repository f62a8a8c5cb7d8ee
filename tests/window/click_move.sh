#!/usr/bin/env bash
# The window under a virtual X display (Xvfb on a free display number): two clicks, on e2 and on
# e4, play the move as if typed, and the computer answers; a pawn clicked to the last rank takes
# its piece from the chooser. Usage: click_move.sh ZUBRO
set -euo pipefail
zubro=$1
here=$(dirname "$0")
source "$here/common.sh"

start_display
transcript="$work/transcript"
start_game >/dev/null 2>&1
wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 640))

# A point of the 640 x 480 picture, clicked.
click_at() { xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1; }
# The colour the window shows at a point of the picture (RRGGBB).
colour_at() {
    python3 "$here/window_pixels.py" "$window" $(($1 * scale)) $(($2 * scale)) || echo none
}
# The top left corner of a square: 20 pixels a square from (10, 10), a8 at the top left.
corner_of() {
    local file=$(( $(printf '%d' "'${1:0:1}") - 97 )) rank=${1:1:1}
    echo $((10 + 20 * file)) $((10 + 20 * (8 - rank)))
}
click_square() {
    local corner
    read -ra corner <<<"$(corner_of "$1")"
    click_at $((corner[0] + 10)) $((corner[1] + 10))
}
# Whether the window shows (=) or no longer shows (!=) a colour at a point, and until it does.
shows() { [ "$(colour_at "$1" "$2")" "$3" "$4" ]; }
wait_for_colour() { wait_until shows "$@" || fail "not shown: $5"; }
MARK=FFFF55    # the yellow frame of the square chosen first, drawn over the picture
CHOOSER=0000AA # the blue of the promotion chooser's boxes
OFF_BOARD=(600 400)

# The square clicked until the window shows it marked. A click counts only once the game waits
# for a move, which the window shows no sign of: each try begins with a click off the board,
# which takes away a mark and gives no key, so a try comes to the same state whether the one
# before was too early or only slow to show.
mark_square() {
    local corner
    read -ra corner <<<"$(corner_of "$1")"
    [ "$(colour_at "${corner[@]}")" != "$MARK" ] || fail "$1 marked before its click"
    for tenths in 5 10 20 40 80 160; do
        click_at "${OFF_BOARD[@]}"
        click_square "$1"
        for _ in $(seq "$tenths"); do
            [ "$(colour_at "${corner[@]}")" = "$MARK" ] && return 0
            sleep 0.1
        done
    done
    fail "$1 never marked"
}

# A move by two clicks: the second square once the first shows its mark.
mark_square e2
click_square e4
wait_for "Pocitac zahral:"
grep -qxF "Zadej tah:e2e4" "$transcript" || fail "no e2e4 typed"
grep -qF " PROVEDEN TAH: pE2-E4 " "$transcript" || fail "e2e4 not played"
# A promotion: the position set up (a white pawn on a7), two players, the pawn clicked to a8 and
# the knight chosen in the chooser beside the board (its fourth box, from (190, 110), 24 apart).
for entry in PB A Ke1 pa7 "" Kh8 "" B N MZ; do
    [ -n "$entry" ] && xdotool type --window "$window" "$entry"
    xdotool key --window "$window" Return
done
wait_for "HRAC - HRAC aktivovano"
mark_square a7
click_square a8
knight=(262 110) # the box's top left corner: blue inside its frame, the letter in the middle
wait_for_colour $((knight[0] + 3)) $((knight[1] + 3)) = "$CHOOSER" "the chooser"
click_at $((knight[0] + 10)) $((knight[1] + 10))
wait_for " PROVEDEN TAH: pA7-A8J "
# A click off the board gives no key: the mark goes, and the prompt stays empty until the
# command typed.
mark_square h8
click_at "${OFF_BOARD[@]}"
wait_for_colour $(corner_of h8) != "$MARK" "the mark taken away"
xdotool type --window "$window" "EN"
# The game ends on the key's press and takes its window with it: the release that follows may
# find no window, which is no fault. Whether EN ended the game the transcript says.
xdotool key --window "$window" Return 2>/dev/null || true
wait_for_end "the game did not end"
grep -qxF "Zadej tah:EN" "$transcript" || fail "not ended by EN"
[ "$game_status" -eq 0 ] || fail "EN ended the game with status $game_status"
echo "e2e4 by two clicks and a promotion by the chooser in the window"
