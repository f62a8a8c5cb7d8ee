// The SDL window that shows the 640 x 480 screen: opened at the largest whole scale the desktop
// has room for, with the program's icon, switched to full screen and back, and painted from the
// framebuffer's colour numbers. The picture keeps 4:3 and whole pixels in any window size; the
// rest stays black. Only the thread that opened it may use it (SDL's rule).
#pragma once

#include <SDL.h>
#include <cstdint>
#include <string>

// The largest whole magnification of the screen that fits a desktop's usable area of that size
// with room for the title bar; at least 1.
int window_scale(int usable_width, int usable_height);

// What is drawn over the scaled picture, never into the framebuffer: a frame around the square
// chosen for a move, and the promotion chooser's boxes with their letters (in the picture's
// pixels).
struct ScreenOverlay {
    bool marked = false;
    SDL_Rect mark{};
    int boxes = 0;
    SDL_Rect box[4]{};
    char label[4]{};
};

class SdlScreen {
public:
    SdlScreen() = default;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;
    ~SdlScreen() { close(); }

    // Starts SDL's video and opens the window. False, with the reason, when there is no display
    // to show it on; SDL is shut down again then.
    bool open(std::string& why);
    // Closes the window and shuts SDL down; nothing when it is not open.
    void close();
    bool is_open() const { return window_ != nullptr; }

    // Draws frame (SCREEN_WIDTH x SCREEN_HEIGHT colour numbers) into the window and shows it,
    // with the overlay over it.
    void paint(const uint8_t* frame, const ScreenOverlay& overlay = {});
    // The drawing of paint without the showing, so that what was drawn can be read back.
    void compose(const uint8_t* frame, const ScreenOverlay& overlay = {});

    // Full screen (at the desktop's size, the picture at a whole scale, black around) and back
    // to the window as it was.
    void toggle_fullscreen();
    bool is_fullscreen() const;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    bool create(std::string& why);
    void draw_overlay(const ScreenOverlay& overlay);
    void set_icon();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool sdl_up_ = false;
    int windowed_width_ = 0; // the window's size before it went full screen
    int windowed_height_ = 0;
};
