// Golden transcripts: expected output kept as plain text files under tests/golden/.
#pragma once

#include <string>

// Compares text with tests/golden/<name> (e.g. "commands/session.txt"). With ZUBRO_WRITE_GOLDEN
// set in the environment a differing file is rewritten instead; read it before committing it.
void expect_golden(const std::string& text, const std::string& name);
