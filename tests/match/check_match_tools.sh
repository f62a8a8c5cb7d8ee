#!/bin/bash
# The match tools on small fixtures: a control xboard or polyglot cannot pass on is refused
# before anything starts; the summary names a game at another control and one lost on time;
# the controls the engines were really given are read from the logs; every line that cannot be
# played is found; the rating and the sequential test follow from the results.
#
#   check_match_tools.sh TOOLS_DIR ZUBRO
set -u
tools=$1
zubro=$2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
expect() { # expect WHAT PATTERN TEXT: the text must hold a line matching the pattern
    if ! grep -q -E -- "$2" <<<"$3"; then
        echo "FAIL: $1: no line matching '$2' in:"
        echo "$3"
        failed=1
    fi
}

for control in "0:0.5" "0:0" "0" "1:75" "ten"; do
    text=$("$tools/run_match.sh" -t "$control" -o "$scratch/out" 2>&1)
    status=$?
    [ $status -eq 2 ] || { echo "FAIL: -t $control: status $status, not 2"; failed=1; }
    expect "-t $control" "run_match: (time control '$control' is not|a time control of no time)" "$text"
done
text=$("$tools/run_match.sh" -t 0:10 -i 0,1 -o "$scratch/out" 2>&1)
expect "-i 0,1" "run_match: increment '0,1' is not a number of seconds" "$text"
for increment in 0.1 .5 1.25; do
    text=$("$tools/run_match.sh" -t 0:10 -i "$increment" -o "$scratch/out" 2>&1)
    status=$?
    [ $status -eq 2 ] || { echo "FAIL: -i $increment: status $status, not 2"; failed=1; }
    expect "-i $increment" "run_match: increment '$increment' is fractional: polyglot passes only whole seconds" "$text"
done
for test in "0,10,0.05" "10,0,0.05,0.05" "0,10,0.05,1" "0,10,0.05,0.05,1"; do
    text=$("$tools/run_match.sh" -t 0:10 -i 1 -S "$test" -o "$scratch/out" 2>&1)
    expect "-S $test" "run_match: -S takes elo0,elo1,alpha,beta" "$text"
done
[ ! -e "$scratch/out" ] || { echo "FAIL: a refused run made its output folder"; failed=1; }

text=$("$tools/summary.sh" "$here/games.pgn" 10+0.1)
expect summary "^games 10: ZUBRO won 3, drew 2, lost 5; score 4.0 of 10$" "$text"
expect summary "^1 games at another time control than 10\+0.1$" "$text"
expect summary "game 6: .* played at TimeControl \"0\", not \"10\+0.1\"" "$text"
expect summary "game 8: .*\{Black loses on time\}" "$text"
if grep -q -E "game (1|2|3|4|5|7|9|10):" <<<"$text"; then
    echo "FAIL: summary names a game that is in order:"
    echo "$text"
    failed=1
fi

# xboard's level commands to either engine and the clocks polyglot gave zubro: the fixture's
# go commands carry no increment, and one level command to the opponent has a fractional one.
text=$("$tools/controls.sh" 10 1 "$here/debug.log" "$here/polyglot.log")
status=$?
[ $status -eq 1 ] || { echo "FAIL: controls: status $status, not 1"; failed=1; }
expect controls "^  first \(polyglot, for zubro\): 2 x level 0 0:10 1$" "$text"
expect controls "^  second: 1 x level 0 0:10 1$" "$text"
expect controls "^  second: 1 x level 0 0:10 0.1   <- not the control asked for$" "$text"
expect controls "^  zubro, from polyglot: 2 go commands$" "$text"
expect controls "^    2 with no winc or binc   <- not the control asked for$" "$text"
given=$scratch/given.log
printf '%s\n' '1.0 Adapter->Engine: go wtime 10000 btime 10000 winc 1000 binc 1000' \
    '2.0 Adapter->Engine: go wtime 10900 btime 9000 winc 1000 binc 1000' >"$given"
text=$("$tools/controls.sh" 10 1 "$given")
status=$?
[ $status -eq 0 ] || { echo "FAIL: controls with the increment: status $status, not 0"; failed=1; }
expect controls "^    2 with winc 1000 binc 1000$" "$text"

text=$("$tools/check_lines.sh" "$zubro" "$here/polyglot.log")
expect lines "^lines checked: 5 .*, 2 cannot be played$" "$text"
expect lines "cannot be played: .* \| d1d8 f7f6$" "$text"
expect lines "cannot be played: .* \| e7e5 e1e3$" "$text"

text=$("$tools/elo.sh" -r 1940 "$here/games.pgn")
expect elo "^games 10: \+3 =2 -5, score 40.0%$" "$text"
expect elo "^difference -70, 95% interval \[-330, \+123\]$" "$text"
expect elo "^rating 1870, 95% interval \[1610, 2063\]$" "$text"
text=$("$tools/elo.sh" -p '^Fairy' "$here/games.pgn")
expect elo "^games 10: \+5 =2 -3, score 60.0%$" "$text"

# +3 =2 -5 in 10 games: a score of 0.4 with a variance of 0.19 a game.
text=$("$tools/sprt.sh" 0 10 0.05 0.05 "$here/games.pgn")
expect sprt "^games 10: \+3 =2 -5; elo0 0, elo1 10, alpha 0.05, beta 0.05: LLR -0.08, bounds \[-2.94, 2.94\]$" "$text"
expect sprt "^continue$" "$text"
text=$("$tools/sprt.sh" 0 200 0.05 0.05 "$here/games.pgn")
expect sprt "LLR -3.14, bounds" "$text"
expect sprt "^H0 accepted$" "$text"
text=$("$tools/sprt.sh" -400 -200 0.2 0.2 "$here/games.pgn")
expect sprt "LLR 1.84, bounds \[-1.39, 1.39\]$" "$text"
expect sprt "^H1 accepted$" "$text"
# Two of the games, a loss and a draw: a ratio past the bounds, but too few games to tell.
two=$scratch/two.pgn
awk '/^\[Event / { n++ } n == 2 || n == 3' "$here/games.pgn" >"$two"
text=$("$tools/sprt.sh" -100 100 0.1 0.1 "$two")
expect sprt "^games 2: \+0 =1 -1; .*LLR -2.24, bounds \[-2.20, 2.20\]$" "$text"
expect sprt "^continue$" "$text"
text=$("$tools/sprt.sh" -p '^Fairy' 0 200 0.05 0.05 "$here/games.pgn")
expect sprt "^games 10: \+5 =2 -3;" "$text"

exit $failed
