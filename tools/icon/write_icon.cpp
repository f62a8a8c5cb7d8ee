// Writes the program's icon, the one the window shows, for the desktop. The build runs it, so
// the installed icons are always drawn from the same picture as the board's king.
//   write_icon FILE.png [FACTOR]   the icon as a PNG, each pixel enlarged to FACTOR x FACTOR
//   write_icon FILE.ico            the icon as Windows keeps it: the PNGs at 1, 2 and 4 times
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "display/icon.h"
#include "platform/png_writer.h"

namespace {

constexpr int LARGEST_FACTOR = 4; // 256 px, the largest icon Windows and the desktops show

// The icon with each pixel made a block of factor x factor: a whole-factor enlargement stays
// as sharp as the board's own pixels.
std::vector<uint32_t> enlarged_icon(int factor) {
    static uint32_t icon[ICON_SIZE * ICON_SIZE];
    draw_icon(icon);
    const int size = ICON_SIZE * factor;
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out[static_cast<size_t>(y) * size + x] = icon[(y / factor) * ICON_SIZE + x / factor];
    return out;
}

bool write_png(const std::string& path, int factor) {
    const std::vector<uint32_t> pixels = enlarged_icon(factor);
    std::string why;
    if (write_argb_png(path, pixels.data(), ICON_SIZE * factor, ICON_SIZE * factor, why))
        return true;
    std::fprintf(stderr, "write_icon: cannot write %s: %s\n", path.c_str(), why.c_str());
    return false;
}

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An ICO file whose images are PNGs, as Windows reads them since Vista: the header, one
// directory entry an image (a size of 256 is written 0), then the images.
bool write_ico(const std::string& path) {
    std::vector<std::string> images;
    for (int factor = 1; factor <= LARGEST_FACTOR; factor *= 2) {
        const std::string part = path + ".part.png";
        if (!write_png(part, factor)) return false;
        std::ifstream in(part, std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(part.c_str());
    }
    std::string out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, static_cast<unsigned>(images.size()));
    unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const unsigned size = static_cast<unsigned>(ICON_SIZE << i);
        out += static_cast<char>(size >= 256 ? 0 : size);
        out += static_cast<char>(size >= 256 ? 0 : size);
        out += '\0'; // no palette
        out += '\0';
        put16(out, 1);  // colour planes
        put16(out, 32); // bits a pixel
        put32(out, static_cast<unsigned>(images[i].size()));
        put32(out, offset);
        offset += static_cast<unsigned>(images[i].size());
    }
    for (const std::string& image : images) out += image;
    std::ofstream file(path, std::ios::binary);
    file << out;
    if (file.flush()) return true;
    std::fprintf(stderr, "write_icon: cannot write %s\n", path.c_str());
    return false;
}

bool ends_with(const std::string& s, const char* end) {
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int factor = argc == 3 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || factor < 1 || factor > LARGEST_FACTOR) {
        std::fputs("usage: write_icon FILE.png [FACTOR 1..4] | write_icon FILE.ico\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    if (ends_with(path, ".ico") && argc == 2) return write_ico(path) ? 0 : 1;
    return write_png(path, factor) ? 0 : 1;
}
