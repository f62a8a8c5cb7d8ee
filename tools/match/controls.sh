#!/bin/bash
# The time control each engine of a match was given in fact. xboard tells each of its engines
# the control with a level command (its debug log); polyglot turns what it is told into the
# clocks of each go command it sends zubro (its log). polyglot passes an increment on in whole
# seconds only: a fractional one never reaches zubro, which shows here.
#
#   tools/match/controls.sh BASE INC LOG...
#
# BASE and INC are the control asked for, in seconds; the logs (xboard's debug logs and
# polyglot's) are told apart by what they hold. Each engine's level commands are counted by
# their text and zubro's go commands by the increments they carry; each kind that is not the
# control asked for is marked, and then the status is 1.
set -u
[ $# -ge 3 ] || { echo "usage: controls.sh BASE INC LOG..." >&2; exit 2; }
base=$1
inc=$2
shift 2

cat "$@" | awk -v base="$base" -v inc="$inc" '
function word_after(name,    i) {
    for (i = 1; i < NF; i++) if ($i == name) return $(i + 1)
    return ""
}
function mark(differs) { if (differs) wrong++; return differs ? "   <- not the control asked for" : "" }
# ">first : level 0 0:10 1", ">second: level 0 0:10 1" (xboard pads the names to one width)
/>[a-z]+ ?: level / {
    text = $0
    sub(/^.*>/, "", text)
    engine = text; sub(/ ?: .*/, "", engine)
    sub(/^[a-z]+ ?: /, "", text)
    if (!(engine in seen)) { seen[engine] = 1; engines[++engine_count] = engine }
    level[engine, text]++
    next
}
/ Adapter->Engine: go( |$)/ {
    winc = word_after("winc"); binc = word_after("binc")
    key = winc == "" && binc == "" ? "no winc or binc" : "winc " winc " binc " binc
    if (!(key in go)) gos[++go_kinds] = key
    go[key]++
    go_total++
}
END {
    print "the control each engine was given (asked for: " base " s + " inc " s):"
    for (e = 1; e <= engine_count; e++) {
        engine = engines[e]
        for (k in level) {
            split(k, part, SUBSEP)
            if (part[1] != engine) continue
            split(part[2], f, " ")
            n = split(f[3], t, ":")
            seconds = n == 2 ? t[1] * 60 + t[2] : t[1] * 60
            differs = f[2] != 0 || seconds != base || f[4] + 0 != inc + 0
            printf "  %s%s: %d x %s%s\n", engine, (engine == "first" ? " (polyglot, for zubro)" : ""),
                level[k], part[2], mark(differs)
        }
    }
    if (go_total) {
        printf "  zubro, from polyglot: %d go commands\n", go_total
        for (g = 1; g <= go_kinds; g++) {
            key = gos[g]
            split(key, f, " ")
            differs = key == "no winc or binc" ? inc + 0 != 0 : f[2] != inc * 1000 || f[4] != inc * 1000
            printf "    %d with %s%s\n", go[key], key, mark(differs)
        }
    }
    if (!engine_count && !go_total) { print "  (no level or go command logged)"; wrong++ }
    exit wrong > 0
}'
