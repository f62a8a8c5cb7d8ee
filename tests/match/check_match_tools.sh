#!/bin/bash
# The match tools on small fixtures: a control xboard cannot play is refused before anything
# starts; the summary names a game at another control and one lost on time; every line that
# cannot be played is found; the rating follows from the results.
#
#   check_match_tools.sh TOOLS_DIR ZUBRO
set -u
tools=$1
zubro=$2
here=$(cd "$(dirname "$0")" && pwd)
failed=0
expect() { # expect WHAT PATTERN TEXT: the text must hold a line matching the pattern
    if ! grep -q -E -- "$2" <<<"$3"; then
        echo "FAIL: $1: no line matching '$2' in:"
        echo "$3"
        failed=1
    fi
}

for control in "0:0.5" "0:0" "0" "1:75" "ten"; do
    text=$("$tools/run_match.sh" -t "$control" -o "$(mktemp -d)" 2>&1)
    status=$?
    [ $status -eq 2 ] || { echo "FAIL: -t $control: status $status, not 2"; failed=1; }
    expect "-t $control" "run_match: (time control '$control' is not|a time control of no time)" "$text"
done
text=$("$tools/run_match.sh" -t 0:10 -i 0,1 -o "$(mktemp -d)" 2>&1)
expect "-i 0,1" "run_match: increment '0,1' is not a number of seconds" "$text"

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

exit $failed
