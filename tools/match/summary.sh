#!/bin/bash
# The score of ZUBRO in a PGN file of xboard's, and every game that ended other than on the
# board: on time, by an illegal move, a false claim, or an engine that stopped answering; with
# a time control given (as the TimeControl tag writes it, seconds+increment), also every game
# whose TimeControl tag is another. xboard writes only the whole seconds of an increment
# ("10+0" for 10 s + 0.1 s), which therefore counts as the same.
#
#   tools/match/summary.sh games.pgn [10+0.1]
set -u
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: summary.sh GAMES.pgn [TIMECONTROL]" >&2; exit 2; }

awk -v asked="${2:-}" '
function control_differs(tag,    parts, whole) {
    if (asked == "" || tag == asked) return 0
    split(asked, parts, "+")
    whole = parts[1] "+" int(parts[2])
    return !(tag == whole || (parts[2] + 0 == 0 && tag == parts[1]))
}
function finish() {
    if (result == "") return
    games++
    if (result == "1/2-1/2") { draws++; score += 0.5 }
    else if ((result == "1-0" && white ~ /^ZUBRO/) || (result == "0-1" && black ~ /^ZUBRO/)) { wins++; score += 1 }
    else if (result == "1-0" || result == "0-1") losses++
    else unfinished++
    reason = ""
    if (match(moves, /\{[^{}]*\} *(1-0|0-1|1\/2-1\/2|\*) *$/)) {
        reason = substr(moves, RSTART + 1, RLENGTH)
        sub(/\}.*/, "", reason)
    }
    reasons[reason]++
    if (tolower(reason) ~ /time|illegal|false|forfeit|disconnect|crash|exit|abort/ || result == "*")
        odd[++odd_count] = sprintf("game %d: %s - %s %s {%s}", games, white, black, result, reason)
    if (control_differs(control)) {
        other_control++
        odd[++odd_count] = sprintf("game %d: %s - %s played at TimeControl \"%s\", not \"%s\"", games, white, black, control, asked)
    }
    result = ""; moves = ""; control = ""
}
/^\[Event / { finish() }
/^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\]$/, "", white) }
/^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\]$/, "", black) }
/^\[TimeControl "/ { control = $0; sub(/^\[TimeControl "/, "", control); sub(/"\]$/, "", control) }
/^\[Result "/ { result = $0; sub(/^\[Result "/, "", result); sub(/"\]$/, "", result) }
!/^\[/ { moves = moves " " $0 }
END {
    finish()
    printf "games %d: ZUBRO won %d, drew %d, lost %d", games, wins, draws, losses
    if (unfinished) printf ", %d unfinished", unfinished
    printf "; score %.1f of %d\n", score, games
    print "how the games ended:"
    for (r in reasons) printf "  %4d  %s\n", reasons[r], (r == "" ? "(no reason given)" : r)
    if (other_control) printf "%d games at another time control than %s\n", other_control, asked
    if (odd_count == 0) print "no game ended on time, by an illegal move, a false claim or a lost engine" (asked == "" ? "" : ", or at another time control")
    else { print "games to look at:"; for (i = 1; i <= odd_count; i++) print "  " odd[i] }
}' "$1"
