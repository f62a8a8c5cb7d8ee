#!/usr/bin/env bash
# Builds the fuzz targets (the "fuzz" preset, clang with libFuzzer and the address and
# undefined-behaviour sanitizers) and runs each of them for SECONDS on its seed corpus, all at
# once. Fails when a target reports a finding: a crash, a sanitizer report, a failed check of the
# game state, or an input that runs longer than a few seconds.
#   fuzz/run.sh [SECONDS] [TARGET...]     default: 30 seconds, every target
# Inputs found on the way collect in build/fuzz/corpus/<target> (the seeds in fuzz/corpus stay
# as they are); a finding is saved in build/fuzz/findings/ and its log in build/fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-30}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(command_loop fen uci)

# The longest input worth trying: a few dozen commands, a FEN, a short UCI session.
max_len() {
    case "$1" in
        command_loop) echo 400 ;;
        fen) echo 160 ;;
        *) echo 1200 ;;
    esac
}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

OUT=build/fuzz
mkdir -p "$OUT/findings" "$OUT/logs"
pids=()
for t in "${TARGETS[@]}"; do
    mkdir -p "$OUT/corpus/$t"
    dict=()
    [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
    echo "fuzz_$t: ${SECONDS_EACH}s, log in $OUT/logs/$t.log" >&2
    "$OUT/fuzz/fuzz_$t" "$OUT/corpus/$t" "fuzz/corpus/$t" \
        -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=4096 \
        -max_len="$(max_len "$t")" -print_final_stats=1 \
        -artifact_prefix="$OUT/findings/$t-" "${dict[@]}" >"$OUT/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!TARGETS[@]}"; do
    t=${TARGETS[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$OUT/logs/$t.log" | grep -o '[0-9]*$' || true)
        echo "fuzz_$t: no finding in ${SECONDS_EACH}s (${runs:-?} inputs)" >&2
    else
        failed=1
        echo "fuzz_$t: FINDING, see $OUT/logs/$t.log:" >&2
        grep -m1 -A12 -E 'ERROR|runtime error|game state check failed|timeout|Test unit written' \
            "$OUT/logs/$t.log" >&2 || tail -n 30 "$OUT/logs/$t.log" >&2
    fi
done
exit $failed
