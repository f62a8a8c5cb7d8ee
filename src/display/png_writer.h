// Saving the screen as a picture.
#pragma once

#include <cstdint>
#include <string>

// Writes the SCREEN_WIDTH x SCREEN_HEIGHT colour numbers (row after row from the top) as a PNG
// with the 16 colours of the palette. False, with the reason, when the file cannot be written.
bool write_png(const std::string& path, const uint8_t* pixels, std::string& why);

// Writes the screen as it stands to path; a failure is reported on standard error, since the
// program is ending and has no other place to say it.
void save_screenshot(const std::string& path);
