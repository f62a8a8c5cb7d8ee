// Files the tests that run the program write and read back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// An environment change for run_program: no intro program on the way.
inline const std::vector<std::string> PLAIN_PATH{"PATH=/usr/bin:/bin"};

// A fresh, empty directory for the files of the running test, named after it and `name`.
std::filesystem::path scratch_dir(const std::string& name);

// The whole content of a file; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);
