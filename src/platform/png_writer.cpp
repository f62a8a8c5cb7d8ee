// The screenshot as an indexed PNG: the 16 palette colours and one byte a pixel, so the file
// holds exactly the colours on the screen. Other pictures (the icon) as plain RGBA.
#include "platform/png_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "display/graphics.h"
#include "platform/output_file.h"
#include "platform/system_io.h"

namespace {

// A screenshot that goes to a FIFO or a device is opened once, when it is found writable, and
// written through that descriptor at the end: opening it a second time would wait for a reader
// again, and closing it in between would end the reader's input before the picture.
int held_fd = -1;
std::string held_path;

struct PngFile {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (file != nullptr) std::fclose(file);
    }
};

void report_error(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = message;
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// The file and the libpng structures, made ready for the header; false with the reason when the
// file cannot be opened.
bool start_png(PngFile& out, const std::string& path, std::string& why) {
    if (held_fd >= 0 && path == held_path) {
        out.file = fdopen(held_fd, "wb");
        held_fd = -1;
    } else {
        out.file = std::fopen(path.c_str(), OWN_FILE_WRITE_MODE);
    }
    if (out.file == nullptr) {
        why = std::strerror(errno);
        return false;
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, report_error, ignore_warning);
    if (out.png != nullptr) out.info = png_create_info_struct(out.png);
    if (out.info == nullptr) {
        why = "out of memory";
        return false;
    }
    return true;
}

bool finish_png(PngFile& out, std::string& why) {
    png_write_end(out.png, out.info);
    if (std::fflush(out.file) != 0 || std::ferror(out.file) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// opened says whether the file was opened (and so emptied) before the failure.
bool write_screen_png(const std::string& path, const uint8_t* pixels, std::string& why,
                      bool& opened) {
    PngFile out;
    opened = start_png(out, path, why);
    if (!opened) return false;
    if (setjmp(png_jmpbuf(out.png))) return false;

    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int16_t c = 0; c < 16; ++c) {
        const uint32_t rgb = palette_rgb(c);
        palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }
    png_set_PLTE(out.png, out.info, palette, 16);
    png_write_info(out.png, out.info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(out.png, const_cast<png_bytep>(pixels + y * SCREEN_WIDTH));
    return finish_png(out, why);
}

} // namespace

bool write_argb_png(const std::string& path, const uint32_t* argb, int width, int height,
                    std::string& why) {
    PngFile out;
    if (!start_png(out, path, why)) return false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    if (setjmp(png_jmpbuf(out.png))) return false;

    png_init_io(out.png, out.file);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = argb[y * width + x];
            png_byte* rgba = &row[static_cast<size_t>(x) * 4];
            rgba[0] = static_cast<png_byte>(pixel >> 16);
            rgba[1] = static_cast<png_byte>(pixel >> 8);
            rgba[2] = static_cast<png_byte>(pixel);
            rgba[3] = static_cast<png_byte>(pixel >> 24);
        }
        png_write_row(out.png, row.data());
    }
    return finish_png(out, why);
}

bool screenshot_writable(const std::string& path, std::string& why) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | OWN_FILE_FLAGS, 0666);
    if (fd >= 0) {
        close(fd);
        unlink(path.c_str());
        return true;
    }
    if (errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    fd = open_output_file(path, O_WRONLY, why);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
        if (held_fd >= 0) close(held_fd);
        held_fd = fd;
        held_path = path;
        return true;
    }
    close(fd);
    return true;
}

// A picture not written whole (a full disk) is no picture: the file is removed, where it is a
// file of its own (a FIFO or a device is left as it is).
bool save_screenshot(const std::string& path) {
    static uint8_t screen[SCREEN_WIDTH * SCREEN_HEIGHT];
    copy_framebuffer(screen);
    std::string why;
    bool opened = false;
    if (write_screen_png(path, screen, why, opened)) return true;
    say_diagnostic("zubro: cannot write %s: %s\n", path.c_str(), why.c_str());
    std::error_code error;
    if (opened && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        std::filesystem::remove(path, error);
    return false;
}
