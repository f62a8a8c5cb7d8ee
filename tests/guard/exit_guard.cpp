// Linked into every test executable: a test that ends the process (the game's quit_program with
// no scripted platform installed exits with status 0) would otherwise leave ctest seeing a
// passing run that stopped halfway. The process may end normally only after all tests ran.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

bool tests_finished = false;

class ExitGuard : public ::testing::Environment {
public:
    void SetUp() override {
        std::atexit([] {
            if (tests_finished) return;
            std::fputs("\nthe process ended in the middle of the tests\n", stderr);
            std::fflush(stderr);
            _exit(1);
        });
    }
    void TearDown() override { tests_finished = true; }
};

const auto* const guard = ::testing::AddGlobalTestEnvironment(new ExitGuard);

} // namespace
