// The deeper counts of the perft reference suite (more than half a million leaves each).
#include <gtest/gtest.h>

#include "support/perft_suite.h"

TEST(PerftDeep, ReferenceSuiteAboveHalfAMillionLeaves) { check_perft_cases(500001, UINT64_MAX); }
