#!/bin/bash
# The sequential probability ratio test of a match so far: whether the games of a PGN file
# already decide between two hypotheses on the player's rating difference, elo0 (H0) and elo1
# (H1), with the error rates alpha (H1 accepted although H0 holds) and beta (H0 accepted
# although H1 holds).
#
#   tools/match/sprt.sh [-p PLAYER] ELO0 ELO1 ALPHA BETA games.pgn...
#
# PLAYER is matched against the White and Black tags as in elo.sh (default ^ZUBRO). The
# differences are logistic Elo, as elo.sh gives them. The log-likelihood ratio is the normal
# approximation of the generalised test on the games' results (wins, draws and losses counted
# apart): with the score s of N games, the variance v of one game's result around it, and the
# expected scores s0 and s1 of elo0 and elo1, LLR = N (s1 - s0) (2 s - s0 - s1) / (2 v). H1 is
# accepted once LLR >= log((1 - beta) / alpha), H0 once LLR <= log(beta / (1 - alpha)). The
# approximation needs the spread of the results, which a few games do not show (two games, a
# draw and a loss, would already decide between -100 and +100): before 10 games, and while all
# games so far have had the same result, the test goes on whatever the ratio.
# The last line is the decision: "continue", "H0 accepted" or "H1 accepted".
set -u
player='^ZUBRO'
usage() { echo "usage: sprt.sh [-p PLAYER] ELO0 ELO1 ALPHA BETA GAMES.pgn..." >&2; exit 2; }
# No getopts: a negative rating difference is no option.
if [ "${1:-}" = -p ]; then
    [ $# -ge 2 ] || usage
    player=$2
    shift 2
fi
[ $# -ge 5 ] || usage
number='^[-+]?[0-9]+(\.[0-9]+)?$'
for n in "$1" "$2" "$3" "$4"; do [[ $n =~ $number ]] || usage; done
elo0=$1 elo1=$2 alpha=$3 beta=$4
shift 4
awk -v a="$alpha" -v b="$beta" -v e0="$elo0" -v e1="$elo1" 'BEGIN {
    exit !(a > 0 && a < 1 && b > 0 && b < 1 && a + b < 1 && e0 < e1) }' || {
    echo "sprt: needs ELO0 < ELO1 and error rates between 0 and 1 (alpha + beta below 1)" >&2
    exit 2
}

# The results as elo.sh counts them: "games 10: +3 =2 -5, score 40.0%".
here=$(cd "$(dirname "$0")" && pwd)
counts=$("$here/elo.sh" -p "$player" "$@" | head -n 1)
wins=0 draws=0 losses=0
if [[ $counts =~ ^games\ [0-9]+:\ \+([0-9]+)\ =([0-9]+)\ -([0-9]+), ]]; then
    wins=${BASH_REMATCH[1]} draws=${BASH_REMATCH[2]} losses=${BASH_REMATCH[3]}
fi

awk -v wins="$wins" -v draws="$draws" -v losses="$losses" -v elo0="$elo0" -v elo1="$elo1" \
    -v alpha="$alpha" -v beta="$beta" '
function expected(elo) { return 1 / (1 + 10 ^ (-elo / 400)) }
BEGIN {
    n = wins + draws + losses
    lower = log(beta / (1 - alpha))
    upper = log((1 - beta) / alpha)
    llr = 0
    if (n > 0) {
        s = (wins + draws / 2) / n
        variance = (wins * (1 - s) ^ 2 + draws * (0.5 - s) ^ 2 + losses * s ^ 2) / n
        s0 = expected(elo0)
        s1 = expected(elo1)
        if (variance > 0) llr = n * (s1 - s0) * (2 * s - s0 - s1) / (2 * variance)
    }
    printf "games %d: +%d =%d -%d; elo0 %s, elo1 %s, alpha %s, beta %s: LLR %.2f, bounds [%.2f, %.2f]\n",
        n, wins, draws, losses, elo0, elo1, alpha, beta, llr, lower, upper
    decision = n < 10 ? "continue" : llr >= upper ? "H1 accepted" : (llr <= lower ? "H0 accepted" : "continue")
    print decision
}'
