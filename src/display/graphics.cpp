// The graphics operations over a 640 x 480 framebuffer of colour numbers: the screen, bars,
// pixels and text in the 8 x 8 font. Drawing works with or without a platform installed; what
// is drawn and the message area's transcript are passed on to it.
#include "display/graphics.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "display/font.h"
#include "display/message_screen.h"
#include "display/platform.h"
#include "display/program_end.h"

namespace {

constexpr int16_t GR_NOT_DETECTED = -2;
constexpr int16_t EMPTY_FILL = 0;
constexpr int16_t MAX_TEXT_SIZE = 10;
constexpr int32_t MAX_POSITION = 32767;

// The window thread reads the framebuffer while the game draws into it.
std::mutex frame_mutex;
uint8_t pixels[SCREEN_HEIGHT * SCREEN_WIDTH];

// What the drawing operations use; only the game's thread touches it.
struct DrawState {
    int16_t colour = WHITE;
    int16_t fill_pattern = SOLID_FILL;
    int16_t fill_colour = WHITE;
    int16_t text_size = 1;
    int32_t x = 0;
    int32_t y = 0;
};
DrawState draw;

int16_t last_result = GR_OK;
std::string last_error; // the platform's reason when the screen could not be opened

constexpr uint32_t PALETTE[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Colour numbers are kept to 0..15 so that no value outside the palette reaches the screen.
int16_t colour_number(int16_t colour) { return static_cast<int16_t>(colour & 15); }

void frame_changed() {
    if (Platform* const platform = current_platform(); platform != nullptr)
        platform->frame_changed();
}

// Fills the rectangle, both corners included, clipped to the screen. The caller holds the lock.
void fill_locked(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    left = std::max<int32_t>(left, 0);
    top = std::max<int32_t>(top, 0);
    right = std::min<int32_t>(right, SCREEN_WIDTH - 1);
    bottom = std::min<int32_t>(bottom, SCREEN_HEIGHT - 1);
    if (left > right || top > bottom) return;
    for (int32_t y = top; y <= bottom; ++y)
        std::memset(&pixels[y * SCREEN_WIDTH + left], colour,
                    static_cast<size_t>(right - left + 1));
}

int32_t text_width(const char* text) {
    return static_cast<int32_t>(std::strlen(text)) * FONT_CELL * draw.text_size;
}

// Draws the text with its top left corner at (x, y), each dot of the font a square of
// text_size pixels; what falls off the screen is clipped.
void draw_text(int32_t x, int32_t y, const char* text) {
    const int32_t size = draw.text_size;
    const int32_t cell = FONT_CELL * size;
    const auto colour = static_cast<uint8_t>(draw.colour);
    {
        std::lock_guard<std::mutex> lock(frame_mutex);
        int32_t left = x;
        for (const char* c = text; *c != 0 && left < SCREEN_WIDTH; ++c, left += cell) {
            const uint8_t* glyph = glyph_of(static_cast<unsigned char>(*c));
            if (glyph == nullptr || left + cell <= 0) continue;
            for (int32_t row = 0; row < FONT_CELL; ++row) {
                for (int32_t col = 0; col < FONT_CELL; ++col) {
                    if ((glyph[row] & (0x80 >> col)) == 0) continue;
                    const int32_t px = left + col * size;
                    const int32_t py = y + row * size;
                    fill_locked(px, py, px + size - 1, py + size - 1, colour);
                }
            }
        }
    }
    frame_changed();
}

// Text in the message area is also the transcript, passed on whole even where the screen
// clips it.
void text_at(int32_t x, int32_t y, const char* text) {
    if (text == nullptr) return;
    draw_text(x, y, text);
    if (y < MESSAGE_AREA_TOP) return;
    keep_message_text(text);
    if (Platform* const platform = current_platform(); platform != nullptr)
        platform->message_text(text);
}

} // namespace

// --- screen -----------------------------------------------------------------------------------

// The one driver is built in; there is nothing to register.
void registerbgidriver() {}

void initgraph(int16_t* driver, int16_t* /*mode*/, const char* /*path*/) {
    last_error.clear();
    Platform* const platform = current_platform();
    if (platform != nullptr && !platform->open(last_error)) {
        last_result = GR_NOT_DETECTED;
        if (driver != nullptr) *driver = GR_NOT_DETECTED;
        return;
    }
    last_result = GR_OK;
    graphdefaults();
    cleardevice();
}

int16_t graphresult() {
    const int16_t result = last_result;
    last_result = GR_OK;
    return result;
}

const char* grapherrormsg(int16_t code) {
    if (code == GR_OK) return "No error";
    if (code == GR_NOT_DETECTED && !last_error.empty()) return last_error.c_str();
    if (code == GR_NOT_DETECTED) return "Graphics hardware not detected";
    return "Graphics error";
}

void closegraph() {
    claim_ending(); // the game closes its screen only on its way out
    if (Platform* const platform = current_platform(); platform != nullptr) platform->close();
}

void graphdefaults() { draw = DrawState{}; }

void cleardevice() {
    {
        std::lock_guard<std::mutex> lock(frame_mutex);
        std::memset(pixels, BLACK, sizeof pixels);
    }
    forget_message_lines();
    draw.x = 0;
    draw.y = 0;
    frame_changed();
}

void setcolor(int16_t colour) { draw.colour = colour_number(colour); }

void setfillstyle(int16_t pattern, int16_t colour) {
    draw.fill_pattern = pattern;
    draw.fill_colour = colour_number(colour);
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const uint8_t colour =
        draw.fill_pattern == EMPTY_FILL ? BLACK : static_cast<uint8_t>(draw.fill_colour);
    {
        std::lock_guard<std::mutex> lock(frame_mutex);
        fill_locked(left, top, right, bottom, colour);
    }
    frame_changed();
}

// Only the built-in font exists and it is always drawn horizontally; the size scales each dot.
void settextstyle(int16_t /*font*/, int16_t /*direction*/, int16_t size) {
    draw.text_size = std::clamp<int16_t>(size, 1, MAX_TEXT_SIZE);
}

void outtextxy(int16_t x, int16_t y, const char* text) { text_at(x, y, text); }

void moveto(int16_t x, int16_t y) {
    draw.x = x;
    draw.y = y;
}

void outtext(const char* text) {
    if (text == nullptr) return;
    text_at(draw.x, draw.y, text);
    draw.x = std::min(draw.x + text_width(text), MAX_POSITION);
}

int16_t textheight(const char* /*text*/) {
    return static_cast<int16_t>(FONT_CELL * draw.text_size);
}

void putpixel(int16_t x, int16_t y, int16_t colour) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return;
    {
        std::lock_guard<std::mutex> lock(frame_mutex);
        pixels[y * SCREEN_WIDTH + x] = static_cast<uint8_t>(colour_number(colour));
    }
    frame_changed();
}

void transcript_line_end() {
    keep_message_line_end();
    if (Platform* const platform = current_platform(); platform != nullptr)
        platform->message_line_end();
}

// --- what a saved game keeps of the screen ---------------------------------------------------

DrawSettings draw_settings() {
    return {draw.colour, draw.fill_pattern, draw.fill_colour, draw.text_size, draw.x, draw.y};
}

// Values from outside are kept to what the drawing operations themselves would set.
void set_draw_settings(const DrawSettings& settings) {
    draw.colour = colour_number(settings.colour);
    draw.fill_pattern = settings.fill_pattern == EMPTY_FILL ? EMPTY_FILL : SOLID_FILL;
    draw.fill_colour = colour_number(settings.fill_colour);
    draw.text_size = std::clamp<int16_t>(settings.text_size, 1, MAX_TEXT_SIZE);
    draw.x = std::clamp<int32_t>(settings.x, -MAX_POSITION, MAX_POSITION);
    draw.y = std::clamp<int32_t>(settings.y, -MAX_POSITION, MAX_POSITION);
}

void copy_screen_rows(int16_t top, int16_t rows, uint8_t* out) {
    std::lock_guard<std::mutex> lock(frame_mutex);
    const uint8_t* from = &pixels[top * SCREEN_WIDTH];
    for (int i = 0; i < rows * SCREEN_WIDTH / 2; ++i)
        out[i] = static_cast<uint8_t>(from[2 * i] | from[2 * i + 1] << 4);
}

void put_screen_rows(int16_t top, int16_t rows, const uint8_t* in) {
    {
        std::lock_guard<std::mutex> lock(frame_mutex);
        uint8_t* to = &pixels[top * SCREEN_WIDTH];
        for (int i = 0; i < rows * SCREEN_WIDTH / 2; ++i) {
            to[2 * i] = in[i] & 15;
            to[2 * i + 1] = static_cast<uint8_t>(in[i] >> 4);
        }
    }
    frame_changed();
}

// --- for platforms and tests ------------------------------------------------------------------

int16_t pixel_at(int16_t x, int16_t y) {
    if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return -1;
    return pixels[y * SCREEN_WIDTH + x];
}

void copy_framebuffer(uint8_t* out) {
    std::lock_guard<std::mutex> lock(frame_mutex);
    std::memcpy(out, pixels, sizeof pixels);
}

uint32_t palette_rgb(int16_t colour) { return PALETTE[colour_number(colour)]; }
