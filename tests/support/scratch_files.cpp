// Scratch directories under the test framework's temporary folder, one per test and name, so
// that tests run in parallel never share a file.
#include "support/scratch_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path scratch_dir(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner =
        test == nullptr ? "zubro" : std::string(test->test_suite_name()) + "." + test->name();
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("zubro_" + owner + "_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
