// Reading a PNG the program wrote, to check its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB a pixel, row after row from the top
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// False, with the reason, when the file is missing or no PNG.
bool read_png(const std::string& path, Picture& picture, std::string& why);
