// The window platform (SDL2). The game logic runs on a thread of its own; the main thread owns
// every SDL call and runs the window's event loop, so the window repaints and can be moved while
// the game computes. The other threads reach SDL only by handing the main thread a task.
//
// Breaks: Ctrl-C or Ctrl-Break in the window and closing it send the process SIGINT, as Ctrl-C in
// the terminal does; the break-watch thread then runs the Ctrl-Break handler. So the handler
// never runs on the main thread, which stays free to close the window when asked.
#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "display/board_view.h"
#include "display/graphics.h"
#include "platform/break_watch.h"
#include "platform/platforms.h"
#include "platform/png_writer.h"
#include "platform/x11_guard.h"
#include "position/version.h"

namespace {

constexpr int EXTENDED = 0x100;
constexpr int MIN_FRAME_MS = 10;   // repaints are at most this often while the game draws
constexpr int TITLE_BAR_ROOM = 32; // what window decorations need besides the picture

void request_break() { kill(getpid(), SIGINT); }

// The PC scan code of a key without a character, 0 for a key that is neither that nor one of
// the control keys.
int scan_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP:
        return 72;
    case SDLK_DOWN:
        return 80;
    case SDLK_LEFT:
        return 75;
    case SDLK_RIGHT:
        return 77;
    case SDLK_HOME:
        return 71;
    case SDLK_END:
        return 79;
    case SDLK_PAGEUP:
        return 73;
    case SDLK_PAGEDOWN:
        return 81;
    case SDLK_INSERT:
        return 82;
    case SDLK_DELETE:
        return 83;
    case SDLK_F11:
        return 133;
    case SDLK_F12:
        return 134;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + (key - SDLK_F1);
    return 0;
}

// The first character of UTF-8 text, when it is one of the 255 character codes; 0 otherwise.
int character_code(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] < 0x80) return s[0];
    if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
        const int code = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
        return code < 256 ? code : 0;
    }
    return 0;
}

class WindowPlatform : public Platform {
public:
    // Made on the main thread, which is the one that may call SDL.
    explicit WindowPlatform(std::string screenshot)
        : screenshot_(std::move(screenshot)), main_thread_(std::this_thread::get_id()) {}

    // The main thread's life: tasks only until the window is open, then the event loop, and
    // tasks again after it has closed. It ends only with the process.
    [[noreturn]] void run_main_loop() {
        for (;;) {
            if (window_ == nullptr) {
                wait_for_task();
            } else {
                wait_for_event();
            }
            run_tasks();
            if (window_ != nullptr) repaint_when_due();
        }
    }

    bool open(std::string& why) override {
        bool opened = false;
        on_main_thread([&] { opened = open_window(why); });
        return opened;
    }

    void close() override {
        save_screenshot();
        on_main_thread([this] { close_window(); });
    }

    void frame_changed() override {
        if (frame_dirty_.exchange(true)) return;
        std::lock_guard<std::mutex> lock(sdl_mutex_);
        if (sdl_up_) push_wakeup();
    }

    // Without a window (it could not be opened) the keyboard is the terminal: one byte, and
    // the end of the input counts as a key too.
    int wait_key() override {
        if (!window_open_) return terminal_key();
        std::unique_lock<std::mutex> lock(key_mutex_);
        key_ready_.wait(lock, [this] { return !keys_.empty(); });
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }

    bool key_pending() override {
        std::lock_guard<std::mutex> lock(key_mutex_);
        return !keys_.empty();
    }

    void take_key() override {
        std::lock_guard<std::mutex> lock(key_mutex_);
        if (!keys_.empty()) keys_.pop_front();
    }

    void text_out(const char* text) override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        std::fputs(text, stdout);
        std::fflush(stdout);
    }

    // The terminal is cleared only when it is one; a file or pipe keeps what was written.
    void clear_text_screen() override {
        if (isatty(STDOUT_FILENO) == 0) return;
        std::lock_guard<std::mutex> lock(output_mutex_);
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }

    // SDL is shut down on the main thread first; then nothing is left that a destructor or the
    // other threads could race, and _exit ends the process without running any.
    [[noreturn]] void end(int status) override {
        save_screenshot();
        on_main_thread([this] { close_window(); });
        std::lock_guard<std::mutex> lock(output_mutex_);
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(status);
    }

private:
    // --- tasks for the main thread ---------------------------------------------------------

    void on_main_thread(const std::function<void()>& task) {
        if (std::this_thread::get_id() == main_thread_) {
            task();
            return;
        }
        bool done = false;
        std::unique_lock<std::mutex> lock(task_mutex_);
        tasks_.push_back([&] {
            task();
            std::lock_guard<std::mutex> finished(task_mutex_);
            done = true;
            task_done_.notify_all();
        });
        task_posted_.notify_one();
        lock.unlock();
        {
            std::lock_guard<std::mutex> sdl(sdl_mutex_);
            if (sdl_up_) push_wakeup();
        }
        lock.lock();
        task_done_.wait(lock, [&] { return done; });
    }

    void wait_for_task() {
        std::unique_lock<std::mutex> lock(task_mutex_);
        task_posted_.wait(lock, [this] { return !tasks_.empty(); });
    }

    void run_tasks() {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> lock(task_mutex_);
                if (tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    // Called with sdl_mutex_ held and SDL up; SDL_PushEvent wakes the waiting main thread.
    void push_wakeup() {
        SDL_Event wake{};
        wake.type = wakeup_event_;
        SDL_PushEvent(&wake);
    }

    // --- the window ------------------------------------------------------------------------

    bool open_window(std::string& why) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGINT belongs to the break watch
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        guard_x11_window(request_break); // a window destroyed from outside is a closed window
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(why, SDL_GetError());
        if (!shows_on_a_screen())
            return fail(why, "no display found: neither X11 nor Wayland is reachable");
        const int scale = desktop_has_room_for_double() ? 2 : 1;
        char title[32];
        std::snprintf(title, sizeof title, "ZUBRO %2.1f", program_version);
        window_ =
            SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
        if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_ != nullptr)
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (texture_ == nullptr) {
            std::string reason = SDL_GetError();
            close_window();
            return fail(why, reason.c_str());
        }
        SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
        // The picture keeps 4:3 and whole pixels; the rest of a resized window stays black.
        SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        SDL_StartTextInput();
        wakeup_event_ = SDL_RegisterEvents(1);
        {
            std::lock_guard<std::mutex> lock(sdl_mutex_);
            sdl_up_ = true;
        }
        window_open_ = true;
        repaint_due_ = true;
        repaint_when_due();
        return true;
    }

    static bool fail(std::string& why, const char* reason) {
        why = std::string("cannot open a window (") + reason +
              "); to play without one, start the program with --headless";
        SDL_Quit();
        return false;
    }

    // With no display SDL falls back on drivers that draw into memory only: a window nobody
    // can see. They are used only when asked for by name (SDL_VIDEODRIVER).
    static bool shows_on_a_screen() {
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver != "offscreen" && driver != "dummy") return true;
        const char* requested = SDL_getenv("SDL_VIDEODRIVER");
        return requested != nullptr && driver == requested;
    }

    static bool desktop_has_room_for_double() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return false;
        return usable.w >= 2 * SCREEN_WIDTH && usable.h >= 2 * SCREEN_HEIGHT + TITLE_BAR_ROOM;
    }

    void close_window() {
        {
            std::lock_guard<std::mutex> lock(sdl_mutex_);
            if (!sdl_up_ && window_ == nullptr) return;
            sdl_up_ = false;
        }
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_Quit();
    }

    void repaint_when_due() {
        if (frame_dirty_) repaint_due_ = true;
        if (!repaint_due_ || SDL_GetTicks() < next_repaint_) return;
        repaint_due_ = false;
        frame_dirty_ = false; // before the copy: a change drawn during it asks again
        copy_framebuffer(screen_);
        void* target = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, nullptr, &target, &pitch) == 0) {
            for (int y = 0; y < SCREEN_HEIGHT; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
                for (int x = 0; x < SCREEN_WIDTH; ++x)
                    row[x] = 0xFF000000u | palette_rgb(screen_[y * SCREEN_WIDTH + x]);
            }
            SDL_UnlockTexture(texture_);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        next_repaint_ = SDL_GetTicks() + MIN_FRAME_MS;
    }

    // Sleeps until an event comes; while a repaint waits for its turn, no longer than that.
    void wait_for_event() {
        SDL_Event event;
        bool got = false;
        if (repaint_due_ || frame_dirty_) {
            const Uint32 now = SDL_GetTicks();
            const int wait = next_repaint_ > now ? static_cast<int>(next_repaint_ - now) : 0;
            got = SDL_WaitEventTimeout(&event, wait) != 0;
        } else {
            got = SDL_WaitEvent(&event) != 0;
        }
        while (got) {
            handle(event);
            got = SDL_PollEvent(&event) != 0;
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            request_break();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                request_break();
            else
                repaint_due_ = true;
            break;
        case SDL_TEXTINPUT: {
            const int code = character_code(event.text.text);
            if (code != 0) push_key(code);
            break;
        }
        case SDL_KEYDOWN:
            key_down(event.key.keysym);
            break;
        default:
            break;
        }
    }

    void key_down(const SDL_Keysym& key) {
        const bool ctrl = (key.mod & KMOD_CTRL) != 0;
        if ((ctrl && (key.sym == SDLK_c || key.sym == SDLK_PAUSE)) || key.sym == SDLK_CANCEL) {
            request_break();
            return;
        }
        switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            push_key(KEY_ENTER);
            return;
        case SDLK_BACKSPACE:
            push_key(KEY_BACKSPACE);
            return;
        case SDLK_ESCAPE:
            push_key(KEY_ESCAPE);
            return;
        case SDLK_TAB:
            push_key('\t');
            return;
        default:
            break;
        }
        const int scan = scan_code(key.sym);
        if (scan != 0) push_key(EXTENDED | scan);
    }

    void push_key(int key) {
        std::lock_guard<std::mutex> lock(key_mutex_);
        keys_.push_back(key);
        key_ready_.notify_one();
    }

    static int terminal_key() {
        unsigned char byte = 0;
        ssize_t n;
        do {
            n = read(STDIN_FILENO, &byte, 1);
        } while (n < 0 && errno == EINTR);
        if (n <= 0 || byte == '\n') return KEY_ENTER;
        return byte;
    }

    void save_screenshot() {
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (screenshot_.empty() || screenshot_saved_) return;
        screenshot_saved_ = true;
        ::save_screenshot(screenshot_);
    }

    std::string screenshot_;
    bool screenshot_saved_ = false;
    const std::thread::id main_thread_;

    // Owned by the main thread.
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Uint32 wakeup_event_ = 0;
    bool repaint_due_ = false;
    Uint32 next_repaint_ = 0;
    uint8_t screen_[SCREEN_WIDTH * SCREEN_HEIGHT] = {};

    std::mutex sdl_mutex_; // sdl_up_: whether other threads may push events
    bool sdl_up_ = false;
    std::atomic<bool> frame_dirty_{false};
    std::atomic<bool> window_open_{false};

    std::mutex task_mutex_;
    std::condition_variable task_posted_;
    std::condition_variable task_done_;
    std::deque<std::function<void()>> tasks_;

    std::mutex key_mutex_;
    std::condition_variable key_ready_;
    std::deque<int> keys_;

    std::mutex output_mutex_; // the terminal and the screenshot
};

} // namespace

void run_in_window(void (*game_main)(), const std::string& screenshot) {
    start_break_watch(); // first: the threads started below inherit the blocked SIGINT
    static WindowPlatform* platform = new WindowPlatform(screenshot); // lives until _exit
    set_platform(platform);
    std::thread([game_main] {
        game_main();
        end_program(0);
    }).detach();
    platform->run_main_loop();
}
