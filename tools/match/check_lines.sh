#!/bin/bash
# Replays every line zubro reported in a match (the pv of each info line, and each bestmove
# with its ponder move) on the position it was searched from, as polyglot logged them, and
# counts those that cannot be played. zubro's own position command is the judge: it takes only
# moves of the generator that leave the mover's king safe, and says so for the first that is
# not; each line is followed by isready, whose readyok comes after that answer.
#
#   tools/match/check_lines.sh ZUBRO polyglot.log...
set -u
[ $# -ge 2 ] || { echo "usage: check_lines.sh ZUBRO POLYGLOT_LOG..." >&2; exit 2; }
engine=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One "position ... moves LINE" command and an isready for each line; the lines themselves
# beside them, to name the ones refused.
cat "$@" | awk -v commands="$work/commands" -v lines="$work/lines" '
    / Adapter->Engine: position / { position = $0; sub(/^.* Adapter->Engine: /, "", position); next }
    / Engine->Adapter: / {
        text = $0; sub(/^.* Engine->Adapter: /, "", text)
        line = ""
        if (text ~ /^info / && text ~ / pv /) { line = text; sub(/^.* pv /, "", line) }
        else if (text ~ /^bestmove [a-h][1-8]/) { line = text; sub(/^bestmove /, "", line); sub(/ ponder /, " ", line) }
        if (line == "" || position == "") next
        print position (position ~ / moves / ? " " : " moves ") line >commands
        print "isready" >commands
        print position " | " line >lines
    }'
[ -s "$work/commands" ] || { echo "lines checked: 0 (none logged)"; exit 0; }
{ cat "$work/commands"; echo quit; } | "$engine" --uci >"$work/answers"
awk -v lines="$work/lines" '
    BEGIN { while ((getline l <lines) > 0) line[++count] = l }
    /^info string/ { refused[n + 1] = $0 }
    /^readyok/ { n++ }
    END {
        for (i = 1; i <= n; i++) if (i in refused) {
            bad++
            if (bad <= 20) printf "  cannot be played: %s\n    (%s)\n", line[i], refused[i]
        }
        printf "lines checked: %d (info pv lines and bestmove with ponder), %d cannot be played\n", n, bad + 0
        if (n != count) printf "  only %d of %d lines were answered\n", n, count
    }' "$work/answers"
