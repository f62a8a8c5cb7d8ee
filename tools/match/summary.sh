#!/bin/bash
# The score of ZUBRO in a PGN file of xboard's, and every game that ended other than on the
# board: on time, by an illegal move, a false claim, or an engine that stopped answering.
#
#   tools/match/summary.sh games.pgn
set -u
[ $# -eq 1 ] || { echo "usage: summary.sh GAMES.pgn" >&2; exit 2; }

awk '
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
    result = ""; moves = ""
}
/^\[Event / { finish() }
/^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\]$/, "", white) }
/^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\]$/, "", black) }
/^\[Result "/ { result = $0; sub(/^\[Result "/, "", result); sub(/"\]$/, "", result) }
!/^\[/ { moves = moves " " $0 }
END {
    finish()
    printf "games %d: ZUBRO won %d, drew %d, lost %d", games, wins, draws, losses
    if (unfinished) printf ", %d unfinished", unfinished
    printf "; score %.1f of %d\n", score, games
    print "how the games ended:"
    for (r in reasons) printf "  %4d  %s\n", reasons[r], (r == "" ? "(no reason given)" : r)
    if (odd_count == 0) print "no game ended on time, by an illegal move, a false claim or a lost engine"
    else { print "games that ended other than on the board:"; for (i = 1; i <= odd_count; i++) print "  " odd[i] }
}' "$1"
