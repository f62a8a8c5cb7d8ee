// Saving the screen as a picture.
#pragma once

#include <cstdint>
#include <string>

// Writes the screen as it stands to path; a failure is reported on standard error, since the
// program is ending and has no other place to say it.
void save_screenshot(const std::string& path);
