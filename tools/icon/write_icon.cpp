// Writes the program's icon, the one the window shows, as a PNG for the desktop. The build runs
// it, so the installed icon is always drawn from the same picture as the board's king.
//   write_icon FILE.png
#include <cstdio>
#include <string>

#include "display/icon.h"
#include "platform/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_icon FILE.png\n", stderr);
        return 2;
    }
    static uint32_t pixels[ICON_SIZE * ICON_SIZE];
    draw_icon(pixels);
    std::string why;
    if (!write_argb_png(argv[1], pixels, ICON_SIZE, ICON_SIZE, why)) {
        std::fprintf(stderr, "write_icon: cannot write %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    return 0;
}
