// Saving the screen, or any picture, as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Whether a file can be written at path, found out before the game starts by opening it for
// writing without changing it; a file that did not exist is removed again. False with the
// reason otherwise.
bool screenshot_writable(const std::string& path, std::string& why);

// Writes the screen as it stands to path; a failure is reported on standard error, since the
// program is ending and has no other place to say it, and false is returned.
bool save_screenshot(const std::string& path);

// The screenshot asked for on the command line: written once, when the screen closes or the
// program ends, whichever comes first (none for an empty path). A failure is remembered, so
// that the program does not end as if all went well.
class ClosingScreenshot {
public:
    explicit ClosingScreenshot(std::string path) : path_(std::move(path)) {}

    void save() {
        if (path_.empty() || saved_) return;
        saved_ = true;
        failed_ = !save_screenshot(path_);
    }
    // The status to end with: a screenshot that failed turns a success into status 1.
    int exit_status(int status) const { return status == 0 && failed_ ? 1 : status; }

private:
    std::string path_;
    bool saved_ = false;
    bool failed_ = false;
};

// Writes width x height pixels (0xAARRGGBB, top row first) as an RGBA PNG. False, with the
// reason, when the file cannot be written.
bool write_argb_png(const std::string& path, const uint32_t* argb, int width, int height,
                    std::string& why);
