// Scratch directories under the test framework's temporary folder, one per test and name, so
// that tests run in parallel never share a file. A test's directories are removed when it
// passes, so that runs leave nothing behind; a failed test's stay, to be looked at.
#include "support/scratch_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex dirs_mutex;
std::vector<fs::path> dirs_of_running_test;

class RemoveDirsOfPassedTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        std::lock_guard<std::mutex> lock(dirs_mutex);
        if (test.result()->Passed()) {
            std::error_code ignored; // a directory that cannot go is left, as a failed test's
            for (const fs::path& dir : dirs_of_running_test) fs::remove_all(dir, ignored);
        }
        dirs_of_running_test.clear();
    }
};

// The test's directories, for the listener above (appended once, on the first directory).
void remember_for_removal(const fs::path& dir) {
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveDirsOfPassedTest);
        return true;
    }();
    (void)listening;
    std::lock_guard<std::mutex> lock(dirs_mutex);
    dirs_of_running_test.push_back(dir);
}

} // namespace

fs::path scratch_dir(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner =
        test == nullptr ? "zubro" : std::string(test->test_suite_name()) + "." + test->name();
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("zubro_" + owner + "_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (test != nullptr) remember_for_removal(dir);
    return dir;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
