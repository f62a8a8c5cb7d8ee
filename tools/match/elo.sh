#!/bin/bash
# The rating difference of a player against its opponents from the games of a PGN file, with
# its 95% confidence interval, and, given the opponent's rating, the player's own.
#
#   tools/match/elo.sh [-p PLAYER] [-r OPPONENT_ELO] games.pgn...
#
# PLAYER is an extended regular expression matched against the White and Black tags (default
# ^ZUBRO). The difference follows from the score s as -400 log10(1/s - 1); the interval from
# the spread of the games' results around s (wins, draws and losses counted apart), s +- 1.96
# standard errors, mapped the same way. When the player scored nothing (or everything), the
# difference has no finite value: the bound is then the one at the score of three games in N
# (the "rule of three" for a 95% bound on a rate never seen).
set -u
player='^ZUBRO'
reference=
while getopts "p:r:h" opt; do
    case $opt in
        p) player=$OPTARG ;;
        r) reference=$OPTARG ;;
        *) sed -n '2,12p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: elo.sh [-p PLAYER] [-r OPPONENT_ELO] GAMES.pgn..." >&2; exit 2; }

cat "$@" | awk -v player="$player" -v reference="$reference" '
function tag(line) { sub(/^\[[A-Za-z]+ "/, "", line); sub(/"\][ \t\r]*$/, "", line); return line }
function finish() {
    if (result == "") return
    side = white ~ player ? 1 : (black ~ player ? -1 : 0)
    if (side != 0 && result != "*") {
        if (result == "1/2-1/2") draws++
        else if ((result == "1-0") == (side == 1)) wins++
        else losses++
    }
    result = ""; white = ""; black = ""
}
function elo(s) { return -400 * log(1 / s - 1) / log(10) }
function shown(d,    text) { text = sprintf("%+.0f", d); return text == "-0" || text == "+0" ? "0" : text }
/^\[White "/ { finish(); white = tag($0) }
/^\[Black "/ { black = tag($0) }
/^\[Result "/ { result = tag($0) }
END {
    finish()
    n = wins + draws + losses
    if (n == 0) { print "no finished game of a player matching " player; exit 1 }
    s = (wins + draws / 2) / n
    variance = (wins * (1 - s) ^ 2 + draws * (0.5 - s) ^ 2 + losses * s ^ 2) / n
    margin = 1.96 * sqrt(variance / n)
    printf "games %d: +%d =%d -%d, score %.1f%%\n", n, wins, draws, losses, 100 * s
    if ((s <= 0 || s >= 1) && n <= 6) { print "difference unbounded: too few games"; exit 0 }
    if (s <= 0 || s >= 1) {
        bound = elo(s <= 0 ? 3 / n : 1 - 3 / n)
        printf "difference %s %s (95%%)\n", (s <= 0 ? "below" : "above"), shown(bound)
        if (reference != "") printf "rating %s %.0f\n", (s <= 0 ? "below" : "above"), reference + bound
        exit 0
    }
    low = s - margin <= 0 ? "-inf" : shown(elo(s - margin))
    high = s + margin >= 1 ? "+inf" : shown(elo(s + margin))
    printf "difference %s, 95%% interval [%s, %s]\n", shown(elo(s)), low, high
    if (reference != "") {
        printf "rating %.0f, 95%% interval [%s, %s]\n", reference + elo(s),
            (low == "-inf" ? "-inf" : sprintf("%.0f", reference + elo(s - margin))),
            (high == "+inf" ? "+inf" : sprintf("%.0f", reference + elo(s + margin)))
    }
}'
