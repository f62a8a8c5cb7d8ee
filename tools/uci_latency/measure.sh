#!/bin/bash
# The UCI mode's latency on this machine: the stress test of the test command, run on a Release
# build (program and test both optimised, no sanitizers) with more positions. Prints the largest
# delay seen from stop to bestmove, from isready to readyok during a search, and of bestmove
# past the move time and past half the clock, each with the position and go command it came
# from.
#
#   tools/uci_latency/measure.sh [POSITIONS] [SEED]     (default 300 positions, seed 1)
set -euo pipefail
cd "$(dirname "$0")/../.."
positions=${1:-300}
seed=${2:-1}
cmake --preset measure >/dev/null
cmake --build --preset measure --target zubro uci_stress_test >&2
ZUBRO_STRESS_POSITIONS=$positions ZUBRO_STRESS_SEED=$seed \
    build/measure/tests/uci_stress_test --gtest_brief=1
