/*
 * Compares text with a stored file as a whole and in binary, so line ends count too. A file that
 * cannot be opened reads as empty, which fails for any other text unless rewriting is switched on.
 */
#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

void expect_golden(const std::string& text, const std::string& name) {
    const std::string path = std::string(ZUBRO_TEST_DATA) + "/../golden/" + name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != text && std::getenv("ZUBRO_WRITE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, expected.str()) << "golden file " << path;
}
