#!/bin/bash
# A match of zubro --uci against another engine, run by xboard's match mode without a window
# (under Xvfb), with polyglot between xboard and the UCI engine. Each opening of openings.txt
# is played twice, once with either colour; several xboard instances play their share of the
# openings at the same time. At the end the score is printed together with every game that
# ended on time, by an illegal move, a false claim or a lost engine, or was played at another
# time control than the one asked for; the control each engine was really given is shown
# (controls.sh); every line and ponder move zubro reported is replayed and the ones that cannot
# be played are counted (check_lines.sh). With -S the match stops as soon as the sequential
# probability ratio test decides (sprt.sh).
#
#   tools/match/run_match.sh -e build/release/zubro -o /tmp/zubro-match -j 5
#   tools/match/run_match.sh -o /tmp/zubro-sprt -S 0,10,0.05,0.05   # elo0,elo1,alpha,beta
#
# Needs the Debian packages xboard, polyglot, xvfb and the opponent (fairymax by default).
set -u

here=$(cd "$(dirname "$0")" && pwd)
engine=$here/../../build/release/zubro
out=/tmp/zubro-match
jobs=5
tc=0:10
inc=1
opponent=fairymax
count=0 # openings to play; 0: all
options= # zubro's UCI options, "name=value,name=value"
sprt= # "elo0,elo1,alpha,beta": stop once the test decides

usage() {
    sed -n '2,13p' "$0"
    echo "options: -e ENGINE -o OUTDIR -j INSTANCES -t MIN:SEC -i INC -s OPPONENT_COMMAND -n OPENINGS -f OPTIONS -S ELO0,ELO1,ALPHA,BETA"
    exit 2
}
while getopts "e:o:j:t:i:s:n:f:S:h" opt; do
    case $opt in
        e) engine=$OPTARG ;;
        o) out=$OPTARG ;;
        j) jobs=$OPTARG ;;
        t) tc=$OPTARG ;;
        i) inc=$OPTARG ;;
        s) opponent=$OPTARG ;;
        n) count=$OPTARG ;;
        f) options=$OPTARG ;;
        S) sprt=$OPTARG ;;
        *) usage ;;
    esac
done
# xboard takes the base time in whole seconds (minutes:seconds) and cuts anything finer, which
# would play a different control than asked: such a control is refused. So is a fractional
# increment: xboard sends it on, but polyglot passes only whole seconds on to zubro, which
# would play without any increment while its opponent has it.
if ! [[ $tc =~ ^[0-9]+(:[0-5]?[0-9])?$ ]]; then
    echo "run_match: time control '$tc' is not minutes[:seconds] in whole seconds" >&2
    exit 2
fi
if [[ $inc =~ ^[0-9]+(\.0+)?$ ]]; then
    inc=$((10#${inc%%.*}))
elif [[ $inc =~ ^[0-9]*\.[0-9]+$ ]]; then
    echo "run_match: increment '$inc' is fractional: polyglot passes only whole seconds on to zubro, which would play without it" >&2
    exit 2
else
    echo "run_match: increment '$inc' is not a number of seconds" >&2
    exit 2
fi
if [ -n "$sprt" ]; then
    IFS=, read -r elo0 elo1 alpha beta extra <<<"$sprt"
    if [ -n "$extra" ] || ! "$here/sprt.sh" "$elo0" "$elo1" "$alpha" "$beta" /dev/null >/dev/null 2>&1; then
        echo "run_match: -S takes elo0,elo1,alpha,beta (elo0 < elo1, error rates between 0 and 1)" >&2
        exit 2
    fi
fi
minutes=${tc%%:*}
seconds=0
[[ $tc == *:* ]] && seconds=${tc#*:}
base=$((10#$minutes * 60 + 10#$seconds))
if [ "$base" -eq 0 ]; then
    echo "run_match: a time control of no time at all cannot be played" >&2
    exit 2
fi
# The control as the PGN's TimeControl tag gives it.
timecontrol="$base+$inc"

export PATH=$PATH:/usr/games
for tool in xboard polyglot Xvfb; do
    command -v $tool >/dev/null || { echo "run_match: $tool is not installed" >&2; exit 2; }
done
engine=$(realpath "$engine")
[ -x "$engine" ] || { echo "run_match: no engine at $engine" >&2; exit 2; }
mkdir -p "$out"
out=$(realpath "$out")

# A display of our own, whose number the server picks (several matches may run at once).
exec 3>"$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x16 >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
exec 3>&-
display=$(head -n 1 "$out/display")
[ -n "$display" ] || { echo "run_match: Xvfb did not start" >&2; exit 2; }

# Instance k plays the openings k, k + jobs, k + 2 jobs, ... twice each.
grep -v '^#' "$here/openings.txt" | { [ "$count" -gt 0 ] && head -n "$count" || cat; } >"$out/openings.used"
pids=()
for ((k = 0; k < jobs; ++k)); do
    dir=$out/instance$k
    rm -rf "$dir"
    mkdir -p "$dir"
    awk -v k=$k -v j=$jobs '(NR - 1) % j == k { printf "[Event \"opening %d\"]\n[Result \"*\"]\n\n%s *\n\n", NR, $0 }' \
        "$out/openings.used" >"$dir/openings.pgn"
    games=$(($(grep -c '^\[Event' "$dir/openings.pgn") * 2))
    [ "$games" -gt 0 ] || continue
    (
        cd "$dir" || exit 1
        # polyglot, between xboard and zubro, logs what zubro said for check_lines.sh.
        HOME=$dir DISPLAY=:$display exec xboard -noGUI -saveSettingsOnExit false \
            -adapterCommand 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"' \
            -fcp "$engine --uci" -fd "$dir" -fUCI -firstOptions "$options" -scp "$opponent" -sd "$dir" \
            -tc "$tc" -inc "$inc" -xponder -mg "$games" \
            -lgf openings.pgn -lgi -2 -td 0 -sgf games.pgn \
            -debug -nameOfDebugFile debug.log >xboard.out 2>&1
    ) &
    pids+=($!)
    echo "instance $k: $games games, pid $!"
done

# xboard stays up after its match; each instance is ended once it has printed its score, and
# every one of them once the test decides.
decided=
while :; do
    if [ -n "$sprt" ] && [ -z "$decided" ]; then
        test_now=$(cat "$out"/instance*/games.pgn 2>/dev/null | "$here/sprt.sh" "$elo0" "$elo1" "$alpha" "$beta" /dev/stdin)
        if [ "$(tail -n 1 <<<"$test_now")" != continue ]; then
            decided="SPRT stopped the match: $(tail -n 1 <<<"$test_now"); $(head -n 1 <<<"$test_now")"
            for pid in "${pids[@]}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
        fi
    fi
    running=0
    for k in "${!pids[@]}"; do
        pid=${pids[$k]}
        [ -n "$pid" ] || continue
        if grep -q "final score" "$out/instance$k/xboard.out" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            pids[$k]=
        else
            running=1
        fi
    done
    [ $running -eq 1 ] || break
    sleep 5
done

cat "$out"/instance*/games.pgn >"$out/games.pgn" 2>/dev/null
{
    [ -n "$decided" ] && echo "$decided"
    [ -n "$sprt" ] && [ -z "$decided" ] && "$here/sprt.sh" "$elo0" "$elo1" "$alpha" "$beta" "$out/games.pgn"
    "$here/summary.sh" "$out/games.pgn" "$timecontrol"
    "$here/controls.sh" "$base" "$inc" "$out"/instance*/debug.log "$out"/instance*/polyglot.log
    "$here/check_lines.sh" "$engine" "$out"/instance*/polyglot.log
} | tee "$out/summary.txt"
