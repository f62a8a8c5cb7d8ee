#!/bin/bash
# A match of zubro --uci against another engine, run by xboard's match mode without a window
# (under Xvfb), with polyglot between xboard and the UCI engine. Each opening of openings.txt
# is played twice, once with either colour; several xboard instances play their share of the
# openings at the same time. At the end the score is printed together with every game that
# ended on time, by an illegal move, a false claim or a lost engine.
#
#   tools/match/run_match.sh -e build/release/zubro -o /tmp/zubro-match -j 5
#
# Needs the Debian packages xboard, polyglot, xvfb and the opponent (fairymax by default).
set -u

here=$(cd "$(dirname "$0")" && pwd)
engine=$here/../../build/release/zubro
out=/tmp/zubro-match
jobs=5
tc=0:10
inc=0.1
opponent=fairymax
count=0 # openings to play; 0: all

usage() {
    sed -n '2,9p' "$0"
    echo "options: -e ENGINE -o OUTDIR -j INSTANCES -t MIN:SEC -i INC -s OPPONENT_COMMAND -n OPENINGS"
    exit 2
}
while getopts "e:o:j:t:i:s:n:h" opt; do
    case $opt in
        e) engine=$OPTARG ;;
        o) out=$OPTARG ;;
        j) jobs=$OPTARG ;;
        t) tc=$OPTARG ;;
        i) inc=$OPTARG ;;
        s) opponent=$OPTARG ;;
        n) count=$OPTARG ;;
        *) usage ;;
    esac
done
export PATH=$PATH:/usr/games
for tool in xboard polyglot Xvfb; do
    command -v $tool >/dev/null || { echo "run_match: $tool is not installed" >&2; exit 2; }
done
engine=$(realpath "$engine")
[ -x "$engine" ] || { echo "run_match: no engine at $engine" >&2; exit 2; }
mkdir -p "$out"
out=$(realpath "$out")

# A display of our own.
display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1024x768x16 >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null' EXIT
sleep 1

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
        HOME=$dir DISPLAY=:$display exec xboard -noGUI -saveSettingsOnExit false \
            -fcp "$engine --uci" -fd "$dir" -fUCI -scp "$opponent" -sd "$dir" \
            -tc "$tc" -inc "$inc" -xponder -mg "$games" \
            -lgf openings.pgn -lgi -2 -td 0 -sgf games.pgn \
            -debug -nameOfDebugFile debug.log >xboard.out 2>&1
    ) &
    pids+=($!)
    echo "instance $k: $games games, pid $!"
done

# xboard stays up after its match; each instance is ended once it has printed its score.
while :; do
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
"$here/summary.sh" "$out/games.pgn" | tee "$out/summary.txt"
