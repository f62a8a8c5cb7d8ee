// The benchmark of the real program: its report, and the total node count at depth 3 as the
// signature of the search's behaviour. A change of the signature means the search decides
// differently somewhere; update it only when that is intended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "position/fen.h"
#include "position/state.h"
#include "search/bench.h"
#include "search/root_search.h"
#include "support/game_harness.h"
#include "support/program_runner.h"

namespace {

constexpr long long SIGNATURE_DEPTH_3 = 49566;

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

TEST(Bench, ReportsEveryPositionAndTheNodeSignature) {
    const ProgramResult r = run_program({"--bench", "3"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 4u) << r.out;

    long long sum = 0;
    int positions = 0;
    for (const std::string& line : lines) {
        if (!starts_with(line, "Position ")) continue;
        int number = 0;
        long long nodes = 0;
        int value = 0;
        char best[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "Position %d: nodes %lld, value %d, best %7s", &number,
                              &nodes, &value, best),
                  4)
            << line;
        EXPECT_EQ(number, ++positions);
        EXPECT_GT(nodes, 0) << line;
        EXPECT_GE(std::string(best).size(), 4u) << line;
        sum += nodes;
    }
    EXPECT_EQ(positions, 8);

    const size_t n = lines.size();
    EXPECT_TRUE(starts_with(lines[n - 3], "Total time (ms) : ")) << lines[n - 3];
    EXPECT_EQ(lines[n - 2], "Nodes searched  : " + std::to_string(SIGNATURE_DEPTH_3));
    EXPECT_TRUE(starts_with(lines[n - 1], "Nodes/second    : ")) << lines[n - 1];
    EXPECT_EQ(sum, SIGNATURE_DEPTH_3);
}

TEST(Bench, EveryPositionStartsFromTheSameState) {
    // In-process, after a search elsewhere has left killers, principal variation and mobility
    // behind, the bench must count exactly what a fresh program counts.
    new_game();
    std::string error;
    ASSERT_TRUE(load_fen("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ -", error));
    search_depth = 3;
    think(ThinkHooks{});

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    run_bench(2, out);
    std::rewind(out);
    std::string in_process;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) in_process += buffer;
    std::fclose(out);

    const ProgramResult fresh = run_program({"--bench", "2"}, "");
    ASSERT_EQ(fresh.status, 0);
    const auto a = lines_of(in_process);
    const auto b = lines_of(fresh.out);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (starts_with(a[i], "Position ") || starts_with(a[i], "Nodes searched")) {
            EXPECT_EQ(a[i], b[i]);
        }
    }
}

TEST(Bench, TheWordBenchEndsWithTheTotalsAsEngineTestersReadThem) {
    const ProgramResult word = run_program({"bench", "3"}, "");
    ASSERT_EQ(word.status, 0) << word.err;
    const ProgramResult option = run_program({"--bench", "3"}, "");
    const auto a = lines_of(word.out);
    const auto b = lines_of(option.out);
    ASSERT_EQ(a.size(), b.size() + 1) << word.out;
    for (size_t i = 0; i < b.size(); ++i)
        if (!starts_with(b[i], "Total time") && !starts_with(b[i], "Nodes/second"))
            EXPECT_EQ(a[i], b[i]);

    long long nodes = 0;
    long long nps = 0;
    char rest = 0;
    ASSERT_EQ(std::sscanf(a.back().c_str(), "%lld nodes %lld nps%c", &nodes, &nps, &rest), 2)
        << a.back();
    EXPECT_EQ(nodes, SIGNATURE_DEPTH_3);
    EXPECT_EQ("Nodes/second    : " + std::to_string(nps), a[a.size() - 2]);

    EXPECT_EQ(run_program({"bench", "11"}, "").status, 2);
}
