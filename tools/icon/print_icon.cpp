// Prints the program's icon as text, for the site's build, which has no PNG library: one line a
// row, top row first, each pixel as six hex digits RRGGBB (the icon is opaque). The site's build
// runs it under node and makes the site's icons from it (web/site_icons.mjs).
//   print_icon
#include <cstdio>

#include "display/icon.h"

int main() {
    static uint32_t pixels[ICON_SIZE * ICON_SIZE];
    draw_icon(pixels);
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x)
            std::printf("%06x", static_cast<unsigned>(pixels[y * ICON_SIZE + x] & 0xFFFFFFu));
        std::putchar('\n');
    }
    return 0;
}
