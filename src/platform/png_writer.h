// Saving the screen, or any picture, as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// Whether a file can be written at path, found out before the game starts by opening it for
// writing without changing it; a file that did not exist is removed again. False with the
// reason otherwise.
bool screenshot_writable(const std::string& path, std::string& why);

// Writes the screen as it stands to path; a failure is reported on standard error, since the
// program is ending and has no other place to say it, and false is returned.
bool save_screenshot(const std::string& path);

// Writes width x height pixels (0xAARRGGBB, top row first) as an RGBA PNG. False, with the
// reason, when the file cannot be written.
bool write_argb_png(const std::string& path, const uint32_t* argb, int width, int height,
                    std::string& why);
