#!/usr/bin/env bash
# The window under a virtual X display with the Czech and the French keyboard layout: the keys
# e 2 e 4 pressed without Shift (keysyms e ecaron e ccaron on the Czech layout, e eacute e
# apostrophe on the French one) play e2e4, and letters follow the layout as printed (the Czech
# Z is where the US layout has its Y). Usage: layout_keys.sh ZUBRO
set -Eeuo pipefail
zubro=$1
source "$(dirname "$0")/common.sh"
trap 'echo "failed at line $LINENO"; [ -n "$transcript" ] && cat "$transcript"' ERR

# A display of its own for each layout, with the layout set before any key is sent: keys sent
# through the XTEST device bring that device's keymap to the keyboard, so a layout set after them
# may not hold. -noreset: the layout stays when setxkbmap, the only client then, disconnects.
display_with_layout() {
    start_display -noreset
    setxkbmap "$1"
}

# Whether the window has the keyboard focus: xdotool sends the keys of a window that has it
# through the XTEST device, pressed as on a keyboard, and those of one that has not as events of
# its own making, which SDL takes too but no keyboard makes.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }

# One game a layout: two players, the move by the number row, the end.
play_with_layout() {
    local layout=$1
    shift
    display_with_layout "$layout"
    transcript="$work/transcript.$layout"
    start_game >/dev/null 2>&1
    wait_for_window
    xdotool windowfocus "$window"
    wait_until has_focus || fail "$layout: the window never had the keyboard focus"
    xdotool type --window "$window" "MZ"
    xdotool key --window "$window" Return
    wait_for "HRAC - HRAC aktivovano"
    xdotool key --window "$window" "$@"
    wait_for " PROVEDEN TAH: pE2-E4 "
    xdotool type --window "$window" "EN"
    # The game ends on the key's press, and its window may be gone before the release is sent.
    xdotool key --window "$window" Return 2>/dev/null || true
    wait_for_end "$layout: the game did not end"
    [ "$game_status" -eq 0 ] || fail "$layout: EN ended the game with status $game_status"
    for line in "Zadej tah:MZ" "Zadej tah:e2e4" "Zadej tah:EN"; do
        grep -qxF "$line" "$transcript" || fail "$layout: no \"$line\""
    done
}

play_with_layout cz e ecaron e ccaron
play_with_layout fr e eacute e apostrophe
echo "e2e4 by the number row without Shift on the Czech and the French layout"
