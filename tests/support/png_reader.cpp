// PNG decoding through libpng's simplified interface.
#include "support/png_reader.h"

#include <png.h>

bool read_png(const std::string& path, Picture& picture, std::string& why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        why = image.message;
        return false;
    }
    // The format must be chosen between the two read calls: libpng converts the file to it, and
    // PNG_IMAGE_SIZE depends on it, here three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    // The picture is touched only after decoding succeeds, so a failed read leaves it unchanged.
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
    // Bytes 0x12, 0x34, 0x56 become the pixel 0x123456.
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] =
            (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return true;
}
