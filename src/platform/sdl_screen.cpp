#include "platform/sdl_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "display/font.h"
#include "display/graphics.h"
#include "display/icon.h"
#include "platform/wayland_log.h"
#include "position/version.h"

namespace {

constexpr int TITLE_BAR_ROOM = 32;       // what window decorations need besides the picture
constexpr int16_t MARK_COLOUR = YELLOW;  // the square chosen for a move by mouse or touch
constexpr int16_t CHOOSER_COLOUR = BLUE; // the promotion chooser's boxes

// With no display SDL falls back on drivers that draw into memory only: a window nobody can
// see. They are used only when asked for by name (SDL_VIDEODRIVER).
bool shows_on_a_screen() {
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver != "offscreen" && driver != "dummy") return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && driver == requested;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Why no display was found, in the terms a user can check: the variables that name one.
std::string no_display_reason() {
    const std::string x11 = variable("DISPLAY");
    const std::string wayland = variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty())
        return "no display: DISPLAY and WAYLAND_DISPLAY are not set";
    if (wayland.empty()) return "the display DISPLAY=" + x11 + " does not answer";
    if (x11.empty()) return "the display WAYLAND_DISPLAY=" + wayland + " does not answer";
    return "neither the display DISPLAY=" + x11 + " nor WAYLAND_DISPLAY=" + wayland + " answers";
}

} // namespace

int window_scale(int usable_width, int usable_height) {
    const int across = usable_width / SCREEN_WIDTH;
    const int down = (usable_height - TITLE_BAR_ROOM) / SCREEN_HEIGHT;
    return std::max(1, std::min(across, down));
}

bool SdlScreen::open(std::string& why) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    quiet_wayland_log(true); // the probe's complaints are not the user's business
    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    quiet_wayland_log(false);
    if (!started) {
        why = SDL_GetError();
        SDL_Quit();
        return false;
    }
    sdl_up_ = true;
    if (!shows_on_a_screen()) {
        why = no_display_reason();
        close();
        return false;
    }
    if (create(why)) return true;
    close();
    return false;
}

bool SdlScreen::create(std::string& why) {
    SDL_Rect usable{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT + TITLE_BAR_ROOM};
    SDL_GetDisplayUsableBounds(0, &usable); // on failure the window opens at scale 1
    const int scale = window_scale(usable.w, usable.h);
    char title[32];
    std::snprintf(title, sizeof title, "ZUBRO %2.1f", program_version);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
    if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    if (texture_ == nullptr) {
        why = SDL_GetError();
        return false;
    }
    set_icon();
    SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    return true;
}

void SdlScreen::set_icon() {
    static uint32_t pixels[ICON_SIZE * ICON_SIZE];
    draw_icon(pixels);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, ICON_SIZE, ICON_SIZE, 32,
                                                           ICON_SIZE * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return; // a window without its icon is still the game
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlScreen::close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_up_) SDL_Quit();
    sdl_up_ = false;
}

void SdlScreen::compose(const uint8_t* frame, const ScreenOverlay& overlay) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) == 0) {
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                row[x] = 0xFF000000u | palette_rgb(frame[y * SCREEN_WIDTH + x]);
        }
        SDL_UnlockTexture(texture_);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    draw_overlay(overlay);
}

void SdlScreen::paint(const uint8_t* frame, const ScreenOverlay& overlay) {
    compose(frame, overlay);
    SDL_RenderPresent(renderer_);
}

namespace {

void set_colour(SDL_Renderer* renderer, int16_t colour) {
    const uint32_t rgb = palette_rgb(colour);
    SDL_SetRenderDrawColor(renderer, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
}

// A frame two pixels wide just inside the rectangle.
void draw_frame(SDL_Renderer* renderer, const SDL_Rect& outer) {
    SDL_RenderDrawRect(renderer, &outer);
    const SDL_Rect inner{outer.x + 1, outer.y + 1, outer.w - 2, outer.h - 2};
    SDL_RenderDrawRect(renderer, &inner);
}

// A letter of the game's font, centred in the box.
void draw_letter(SDL_Renderer* renderer, const SDL_Rect& box, char letter) {
    const uint8_t* glyph = glyph_of(static_cast<unsigned char>(letter));
    if (glyph == nullptr) return;
    const int left = box.x + (box.w - FONT_CELL) / 2;
    const int top = box.y + (box.h - FONT_CELL) / 2;
    for (int row = 0; row < FONT_CELL; ++row)
        for (int column = 0; column < FONT_CELL; ++column)
            if ((glyph[row] & (0x80 >> column)) != 0)
                SDL_RenderDrawPoint(renderer, left + column, top + row);
}

} // namespace

void SdlScreen::draw_overlay(const ScreenOverlay& overlay) {
    set_colour(renderer_, MARK_COLOUR);
    if (overlay.marked) draw_frame(renderer_, overlay.mark);
    for (int i = 0; i < overlay.boxes; ++i) {
        set_colour(renderer_, CHOOSER_COLOUR);
        SDL_RenderFillRect(renderer_, &overlay.box[i]);
        set_colour(renderer_, MARK_COLOUR);
        draw_frame(renderer_, overlay.box[i]);
        set_colour(renderer_, WHITE);
        draw_letter(renderer_, overlay.box[i], overlay.label[i]);
    }
}

bool SdlScreen::is_fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Some video drivers leave the window at the desktop's size when it leaves full screen; the
// size it had before is set again, so the way back is the window the player left.
void SdlScreen::toggle_fullscreen() {
    if (window_ == nullptr) return;
    if (!is_fullscreen()) {
        SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}
