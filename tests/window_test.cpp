// The window's own behaviour, in-process: the scale it opens at, what its keys mean, the switch
// to full screen and back under SDL's offscreen driver (a real SDL window that draws into memory),
// and its icon.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/board_view.h"
#include "display/console.h"
#include "display/graphics.h"
#include "display/icon.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_screen.h"
#include "support/game_harness.h"
#include "support/png_reader.h"

namespace {

constexpr uint32_t OPAQUE = 0xFF000000u;

TEST(WindowScale, TheLargestWholeScaleThatFitsTheUsableAreaWithItsTitleBar) {
    struct Case {
        const char* desktop;
        int width, height, scale;
    };
    const Case cases[] = {
        {"smaller than the screen", 800, 500, 1},
        {"nothing known", 0, 0, 1},
        {"a broken answer", -5, -5, 1},
        {"1280 x 1024", 1280, 1024, 2},
        {"two screens high but no room for the title bar", 1280, 980, 1},
        {"1920 x 1080 less a panel", 1920, 1040, 2},
        {"2560 x 1440", 2560, 1440, 2},
        {"2560 x 1600", 2560, 1600, 3},
        {"3840 x 2160", 3840, 2160, 4},
        {"3840 x 2160 less a panel", 3840, 2112, 4},
        {"7680 x 4320", 7680, 4320, 8},
        {"a portrait screen: the width decides", 1440, 2560, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(window_scale(c.width, c.height), c.scale) << c.desktop;
}

TEST(WindowKeys, F11AndAltEnterSwitchTheScreenAndNeverReachTheGame) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        WindowKey::Action action;
        int game_key;
    };
    const Case cases[] = {
        {"Enter", SDLK_RETURN, KMOD_NONE, 0, WindowKey::GAME_KEY, KEY_ENTER},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, 0, WindowKey::GAME_KEY, KEY_ENTER},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, 0, WindowKey::TOGGLE_FULLSCREEN, 0},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, 0, WindowKey::TOGGLE_FULLSCREEN, 0},
        {"Alt+Enter held down", SDLK_RETURN, KMOD_LALT, 1, WindowKey::NONE, 0},
        {"F11", SDLK_F11, KMOD_NONE, 0, WindowKey::TOGGLE_FULLSCREEN, 0},
        {"F11 held down", SDLK_F11, KMOD_NONE, 1, WindowKey::NONE, 0},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, 0, WindowKey::BREAK, 0},
        {"Ctrl+Pause", SDLK_PAUSE, KMOD_RCTRL, 0, WindowKey::BREAK, 0},
        {"F1", SDLK_F1, KMOD_NONE, 0, WindowKey::GAME_KEY, 0x100 | 59},
        {"F10", SDLK_F10, KMOD_NONE, 0, WindowKey::GAME_KEY, 0x100 | 68},
        {"F12", SDLK_F12, KMOD_NONE, 0, WindowKey::GAME_KEY, 0x100 | 134},
        {"arrow up", SDLK_UP, KMOD_NONE, 0, WindowKey::GAME_KEY, 0x100 | 72},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, 0, WindowKey::GAME_KEY, KEY_ESCAPE},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, 0, WindowKey::GAME_KEY, KEY_BACKSPACE},
        {"a letter (it comes as text)", SDLK_e, KMOD_NONE, 0, WindowKey::NONE, 0},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, 0, WindowKey::NONE, 0},
    };
    for (const Case& c : cases) {
        SDL_KeyboardEvent event{};
        event.type = SDL_KEYDOWN;
        event.keysym.sym = c.key;
        event.keysym.mod = c.mod;
        event.repeat = c.repeat;
        const WindowKey got = translate_key(event);
        EXPECT_EQ(got.action, c.action) << c.what;
        if (c.action == WindowKey::GAME_KEY) {
            EXPECT_EQ(got.key, c.game_key) << c.what;
        }
    }
}

// A key of the number row gives its digit where the layout's character for it is none the game
// reads; every other character, and any text typed by another key, is the layout's own.
TEST(WindowKeys, TheNumberRowGivesItsDigitsOnLayoutsThatPrintOtherCharactersThere) {
    struct Case {
        const char* what;
        const char* text;
        SDL_Scancode key;
        int game_key;
    };
    const Case cases[] = {
        {"Czech 2: e-caron", "\xC4\x9B", SDL_SCANCODE_2, '2'},
        {"Czech 4: c-caron", "\xC4\x8D", SDL_SCANCODE_4, '4'},
        {"Czech 0: e-acute (Latin-1)", "\xC3\xA9", SDL_SCANCODE_0, '0'},
        {"Czech 1: plus", "+", SDL_SCANCODE_1, '1'},
        {"Czech with Shift: the digit itself", "8", SDL_SCANCODE_8, '8'},
        {"French 1: ampersand", "&", SDL_SCANCODE_1, '1'},
        {"French 3: quote", "\"", SDL_SCANCODE_3, '3'},
        {"US with Shift: the digit, as the key shows it too", "!", SDL_SCANCODE_1, '1'},
        {"a letter of the number row (Lithuanian a-ogonek) is no letter of the game's", "\xC4\x85",
         SDL_SCANCODE_1, '1'},
        {"US 5", "5", SDL_SCANCODE_5, '5'},
        {"a letter by the layout (German z on the US y key)", "z", SDL_SCANCODE_Y, 'z'},
        {"a letter of the number row's own layout, e.g. q", "q", SDL_SCANCODE_2, 'q'},
        {"a dot on the number row stays a dot", ".", SDL_SCANCODE_7, '.'},
        {"Latin-1 from a letter key stays", "\xC3\xA9", SDL_SCANCODE_E, 0xE9},
        {"beyond Latin-1 from a letter key: nothing", "\xC5\xAF", SDL_SCANCODE_SEMICOLON, 0},
        {"no key before the text", "\xC4\x9B", SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed_key(c.text, number_row_digit(c.key)), c.game_key) << c.what;
}

// --- the window under the offscreen driver ----------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
using LeaksOfTheSystemsLibraries = __lsan::ScopedDisabler;
#else
struct LeaksOfTheSystemsLibraries {};
#endif

struct Size {
    int width = 0, height = 0;
};

Size window_size(const SdlScreen& screen) {
    Size s;
    SDL_GetWindowSize(screen.window(), &s.width, &s.height);
    return s;
}

// Everything the renderer drew, the black around the picture included. Reading goes through the
// viewport, so the logical size is lifted for the read and set again afterwards.
std::vector<uint32_t> read_output(SDL_Renderer* renderer, Size& size) {
    SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
    std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height);
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    const int read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          pixels.data(), size.width * 4);
    SDL_RenderSetLogicalSize(renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    EXPECT_EQ(read, 0) << SDL_GetError();
    return pixels;
}

// Draws an all-white screen and checks that the output shows it as one block of whole pixels,
// scale times the screen, centred, with black around it.
void expect_picture_at_whole_scale(SdlScreen& screen, int scale, const char* when) {
    static uint8_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
    std::fill(std::begin(frame), std::end(frame), static_cast<uint8_t>(WHITE));
    screen.compose(frame);
    Size out;
    const std::vector<uint32_t> pixels = read_output(screen.renderer(), out);
    const int left = (out.width - SCREEN_WIDTH * scale) / 2;
    const int top = (out.height - SCREEN_HEIGHT * scale) / 2;
    const int right = left + SCREEN_WIDTH * scale;
    const int bottom = top + SCREEN_HEIGHT * scale;
    int wrong = 0;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            const uint32_t expected = OPAQUE | (inside ? palette_rgb(WHITE) : palette_rgb(BLACK));
            if ((pixels[static_cast<size_t>(y) * out.width + x] | OPAQUE) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << when << ": the picture at (" << left << ", " << top << ") scale "
                        << scale << " in an output of " << out.width << " x " << out.height;
}

// The offscreen driver's OpenGL surfaces keep the size they were made with, so the window here
// draws with SDL's software renderer, which follows the window as a real display does. The
// driver loads the system's OpenGL libraries all the same; what they keep until the process ends
// is theirs, not the program's, and is left out of the leak check.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::string why;
        [[maybe_unused]] const LeaksOfTheSystemsLibraries ignored;
        ASSERT_TRUE(screen_.open(why)) << why;
    }
    void TearDown() override {
        [[maybe_unused]] const LeaksOfTheSystemsLibraries ignored;
        screen_.close();
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    }
    SdlScreen screen_;
};

TEST_F(OffscreenWindow, OpensAtTheDesktopsScaleAndSwitchesToFullScreenAndBack) {
    SDL_Rect usable, desktop;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0) << SDL_GetError();
    const int scale = window_scale(usable.w, usable.h);
    const Size windowed = window_size(screen_);
    EXPECT_EQ(windowed.width, SCREEN_WIDTH * scale);
    EXPECT_EQ(windowed.height, SCREEN_HEIGHT * scale);
    EXPECT_FALSE(screen_.is_fullscreen());
    expect_picture_at_whole_scale(screen_, scale, "in the window");

    screen_.toggle_fullscreen();
    SDL_PumpEvents();
    EXPECT_TRUE(screen_.is_fullscreen());
    const Size full = window_size(screen_);
    EXPECT_EQ(full.width, desktop.w);
    EXPECT_EQ(full.height, desktop.h);
    const int full_scale =
        std::max(1, std::min(desktop.w / SCREEN_WIDTH, desktop.h / SCREEN_HEIGHT));
    expect_picture_at_whole_scale(screen_, full_scale, "full screen");

    screen_.toggle_fullscreen();
    SDL_PumpEvents();
    EXPECT_FALSE(screen_.is_fullscreen());
    const Size back = window_size(screen_);
    EXPECT_EQ(back.width, windowed.width) << "back to the window as it was";
    EXPECT_EQ(back.height, windowed.height);
    expect_picture_at_whole_scale(screen_, scale, "back in the window");
}

TEST_F(OffscreenWindow, AResizedWindowGoesFullScreenAndComesBackAtItsOwnSize) {
    SDL_SetWindowSize(screen_.window(), 900, 700);
    SDL_PumpEvents();
    screen_.toggle_fullscreen();
    SDL_PumpEvents();
    EXPECT_TRUE(screen_.is_fullscreen());
    screen_.toggle_fullscreen();
    SDL_PumpEvents();
    const Size back = window_size(screen_);
    EXPECT_EQ(back.width, 900);
    EXPECT_EQ(back.height, 700);
    expect_picture_at_whole_scale(screen_, 1, "a window of 900 x 700");
}

// The square chosen by mouse or touch is framed over the scaled picture: the frame's pixels in
// the output, the square's inside and the framebuffer as they were.
TEST_F(OffscreenWindow, TheMarkedSquareIsFramedOverThePictureAndNotInIt) {
    static uint8_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
    std::fill(std::begin(frame), std::end(frame), static_cast<uint8_t>(BLUE));
    ScreenOverlay overlay;
    overlay.marked = true;
    overlay.mark = {90, 130, 20, 20}; // e2
    screen_.compose(frame, overlay);
    Size out;
    const std::vector<uint32_t> pixels = read_output(screen_.renderer(), out);
    const int scale = std::min(out.width / SCREEN_WIDTH, out.height / SCREEN_HEIGHT);
    const int left = (out.width - SCREEN_WIDTH * scale) / 2;
    const int top = (out.height - SCREEN_HEIGHT * scale) / 2;
    const auto at = [&](int x, int y) {
        return pixels[static_cast<size_t>(top + y * scale) * out.width + left + x * scale] | OPAQUE;
    };
    EXPECT_EQ(at(90, 130), OPAQUE | palette_rgb(YELLOW)) << "the frame's corner";
    EXPECT_EQ(at(109, 140), OPAQUE | palette_rgb(YELLOW)) << "its right edge";
    EXPECT_EQ(at(91, 131), OPAQUE | palette_rgb(YELLOW)) << "its inner line";
    EXPECT_EQ(at(100, 140), OPAQUE | palette_rgb(BLUE)) << "the square's inside";
    EXPECT_EQ(at(89, 130), OPAQUE | palette_rgb(BLUE)) << "beside the frame";
    EXPECT_EQ(frame[130 * SCREEN_WIDTH + 90], BLUE) << "the framebuffer is not drawn in";
}

// --- the icon ----------------------------------------------------------------------------------

// The icon is the board's e1 in the start position, each pixel a block of ICON_MAGNIFICATION,
// in a red frame: compared with the screen as the game draws it, not with the picture table.
TEST(WindowIcon, IsTheSquareE1OfTheStartPositionMagnifiedInTheBoardsRed) {
    reset_game();
    open_graphics();
    show_position();
    static uint32_t icon[ICON_SIZE * ICON_SIZE];
    draw_icon(icon);
    constexpr int E1_LEFT = 90, E1_TOP = 150, SQUARE = 20;
    const int frame = (ICON_SIZE - SQUARE * ICON_MAGNIFICATION) / 2;
    int wrong = 0;
    for (int y = 0; y < ICON_SIZE; ++y) {
        for (int x = 0; x < ICON_SIZE; ++x) {
            const int sx = (x - frame) / ICON_MAGNIFICATION, sy = (y - frame) / ICON_MAGNIFICATION;
            const bool inside = x >= frame && y >= frame && sx < SQUARE && sy < SQUARE;
            const int16_t colour = inside ? pixel_at(static_cast<int16_t>(E1_LEFT + sx),
                                                     static_cast<int16_t>(E1_TOP + sy))
                                          : RED;
            if (icon[y * ICON_SIZE + x] != (OPAQUE | palette_rgb(colour))) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(icon[(frame + 10 * ICON_MAGNIFICATION) * ICON_SIZE + frame + 10 * ICON_MAGNIFICATION],
              OPAQUE | palette_rgb(WHITE))
        << "the king's body is white";
    EXPECT_EQ(icon[(frame + 1) * ICON_SIZE + frame + 1], OPAQUE | palette_rgb(DARKGRAY))
        << "on a dark square";
}

// The desktop's larger icons, as the build draws them, are the 64 px one with each pixel made a
// block of 2 x 2 and 4 x 4.
TEST(WindowIcon, TheLargerIconsAreWholeFactorEnlargementsOfTheIcon) {
    const std::string dir = ZUBRO_ICONS_DIR;
    Picture small;
    std::string why;
    ASSERT_TRUE(read_png(dir + "/zubro.png", small, why)) << why;
    ASSERT_EQ(small.width, ICON_SIZE);
    for (int factor : {2, 4}) {
        const std::string name = dir + "/zubro-" + std::to_string(ICON_SIZE * factor) + ".png";
        Picture large;
        ASSERT_TRUE(read_png(name, large, why)) << why;
        ASSERT_EQ(large.width, ICON_SIZE * factor) << name;
        ASSERT_EQ(large.height, ICON_SIZE * factor) << name;
        int wrong = 0;
        for (int y = 0; y < large.height; ++y)
            for (int x = 0; x < large.width; ++x)
                if (large.at(x, y) != small.at(x / factor, y / factor)) ++wrong;
        EXPECT_EQ(wrong, 0) << name;
    }
}

} // namespace
