// The README's headless examples, run as a newcomer would paste them: each `printf '...' | zubro
// --headless` must play through without a "wrong move or command" that the keys did not mean.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/program_runner.h"

namespace {

// printf's escapes that the examples use: a line feed and a backslash.
std::string printf_keys(const std::string& format) {
    std::string keys;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\\' && i + 1 < format.size()) {
            const char next = format[++i];
            keys += next == 'n' ? '\n' : next;
            continue;
        }
        keys += format[i];
    }
    return keys;
}

} // namespace

TEST(ReadmeExamples, EveryHeadlessExamplePlaysWithoutAnErrorLine) {
    std::ifstream in(std::string(ZUBRO_TEST_DATA) + "/../../README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::ostringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string start = "printf '";
    const std::string pipe = "' | zubro --headless";
    int examples = 0;
    for (size_t at = readme.find(start); at != std::string::npos; at = readme.find(start, at + 1)) {
        const size_t keys_at = at + start.size();
        const size_t keys_end = readme.find('\'', keys_at);
        if (keys_end == std::string::npos || readme.compare(keys_end, pipe.size(), pipe) != 0)
            continue; // a printf that is not a headless example
        ++examples;
        const std::string shown = readme.substr(at, keys_end + pipe.size() - at);
        ProgramOptions options{{"PATH=/usr/bin:/bin"}};
        options.timeout_ms = 30000;
        ProgramResult r = run_program(
            {"--headless"}, printf_keys(readme.substr(keys_at, keys_end - keys_at)), options);
        EXPECT_EQ(r.status, 0) << shown;
        EXPECT_EQ(r.out.find("Chybny tah nebo prikaz"), std::string::npos) << shown << "\n"
                                                                           << r.out;
    }
    EXPECT_GT(examples, 0) << "the README shows no headless example";
}
