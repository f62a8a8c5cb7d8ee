// The browser platform: the game as a WebAssembly program on a web page, in one of two builds.
//
// With threads (a cross-origin isolated page, which has shared memory), as in the window, the
// game runs on a thread of its own, so the page's main thread stays free to repaint, scroll and
// take keys while the game computes, and a break waits on a thread of its own too. When the
// program ends there is no process to end, so whichever thread ends the program stops there, and
// so does the game's thread at its next key, key test or drawing, as if the process were gone.
//
// Without threads (any page, also a file opened from disk), the game runs on the page's main
// thread and gives the page its turn (ASYNCIFY unwinds to the browser and comes back) while it
// waits for a key, and during a search at the key test it makes every 4,096 nodes, once enough
// time has passed. A break is noticed there too; the end stops the game there for good.
//
// The page and the game meet only through the functions exported at the end of this file, all
// called from the page's main thread: keys, breaks and presses on the board go in; the screen,
// the message area's lines, the text screen and the square marked are fetched by the page
// whenever it repaints. Nothing here calls the page.
#include <emscripten.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "display/graphics.h"
#include "display/program_end.h"
#include "platform/board_pointer.h"
#include "platform/key_queue.h"
#include "platform/platform_factories.h"
#include "platform/terminal_key.h"

#ifndef __EMSCRIPTEN_PTHREADS__
// The search's turn for the page, without the browser's timer: a timer set from a timer's
// callback waits 4 ms at least, which at a turn every 25 ms was a seventh of the search's time.
// A message posted to the page itself comes back as soon as the page has had its turn (the keys
// that came meanwhile, a frame when one is due).
EM_JS(void, page_turn, (), {
    Asyncify.handleSleep(function(wake_up) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() {
            channel.port1.close();
            wake_up();
        };
        channel.port2.postMessage(0);
    });
});
#endif

namespace {

constexpr int STILL_RUNNING = -1; // the exit status while the program runs
constexpr int EXTENDED = 0x100;   // a key without a character: 0x100 | its scan code
constexpr uint32_t OPAQUE = 0xFF000000u;
constexpr int NO_MARK = -1;

// How often the build without threads looks for a key while it waits; the build with threads
// waits as long after each key for the keys typed with it.
constexpr int KEY_POLL_MS = 10;

#ifdef __EMSCRIPTEN_PTHREADS__
constexpr bool THREADS = true;
#else
constexpr bool THREADS = false;
constexpr double YIELD_EVERY_MS = 25; // the search's turns: the page repaints between them
constexpr int STOPPED_SLEEP_MS = 1 << 30;
#endif

// A colour 0xRRGGBB as the four bytes R, G, B, A of a canvas pixel in (little-endian) memory.
uint32_t canvas_pixel(uint32_t rgb) {
    return OPAQUE | (rgb & 0x0000FF) << 16 | (rgb & 0x00FF00) | (rgb & 0xFF0000) >> 16;
}

class BrowserPlatform : public Platform {
public:
    explicit BrowserPlatform(bool on_a_page) : on_a_page_(on_a_page) {}

    // Under node there is no page: the game then says so and ends, as without a display.
    bool open(std::string& why) override {
        if (!on_a_page_) {
            why = "no page to draw on here; to play without one, start the program with "
                  "--headless";
            return false;
        }
        screen_open_ = true;
        frame_dirty_ = true;
        return true;
    }

    void close() override { screen_open_ = false; }

    void frame_changed() override {
        stop_if_ended();
        frame_dirty_.store(true, std::memory_order_relaxed);
    }

    // Without a page (under node) the keyboard is the terminal, as for a window that could not
    // be opened: one byte, and the end of the input counts as a key too.
    int wait_key() override {
        if (!on_a_page_) return read_terminal_key();
#ifndef __EMSCRIPTEN_PTHREADS__
        return poll_key();
#endif
        const int key = keys_.wait([this] { return ended(); });
        if (key < 0) stop_here();
        // A key that follows within KEY_POLL_MS is in the queue before the game goes on, as in
        // the build without threads, whose wait looks that often, and natively, where keys
        // typed together are in the input together: an Escape typed right after a move's last
        // key stops that move's search, however short, instead of coming after it.
        if (!keys_.pending()) std::this_thread::sleep_for(std::chrono::milliseconds(KEY_POLL_MS));
        return key;
    }

    bool key_pending() override {
        stop_if_ended();
#ifndef __EMSCRIPTEN_PTHREADS__
        give_the_page_its_turn();
#endif
        return keys_.pending();
    }

    void take_key() override { keys_.take(); }

    // Told on the game's thread; the page's side follows it when it next asks (follow_awaiting).
    void awaiting(Awaiting what) override { awaiting_.tell(what); }

    void text_out(const char* text) override {
        if (!on_a_page_) {
            std::fputs(text, stdout);
            std::fflush(stdout);
            return;
        }
        std::lock_guard<std::mutex> lock(output_mutex_);
        text_screen_ += text;
    }

    void clear_text_screen() override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        text_screen_.clear();
    }

    void message_text(const char* text) override {
        stop_if_ended();
        std::lock_guard<std::mutex> lock(output_mutex_);
        open_line_ += text;
    }

    void message_line_end() override {
        stop_if_ended();
        std::lock_guard<std::mutex> lock(output_mutex_);
        end_line();
    }

    [[noreturn]] void end(int status) override {
        if (!on_a_page_) std::exit(status); // the game's only thread: nothing to race
        {
            std::lock_guard<std::mutex> lock(output_mutex_);
            if (!open_line_.empty()) end_line();
            exit_status_ = status;
        }
        keys_.wake(); // a game thread waiting for a key stops too
        stop_here();
    }

    // --- for the page (its main thread) ------------------------------------------------------

    // Only the codes a key can have are taken: the page is outside the program.
    void push_key(int key) {
        const bool character = key > 0 && key < EXTENDED;
        const bool scan_code = key > EXTENDED && key <= (EXTENDED | 0xFF);
        if (character || scan_code) keys_.push(key);
    }

    // A press (or its release) at a point of the picture. A key typed but not yet read comes
    // first: the board waits for it.
    void pointer(bool pressed, int x, int y) {
        follow_awaiting();
        if (keys_.pending()) return;
        keys_.push_all(pressed ? pointer_.press(x, y) : pointer_.release(x, y));
    }

    // The top left corner of the square marked, as y * SCREEN_WIDTH + x; NO_MARK for none.
    int marked() {
        follow_awaiting();
        if (pointer_.marked().empty()) return NO_MARK;
        int x = 0;
        int y = 0;
        square_corner(pointer_.marked(), x, y);
        return y * SCREEN_WIDTH + x;
    }

    // What the game waits for, as the page may offer it: a move or a promotion piece only while
    // no key typed before waits to be read.
    Awaiting awaiting_now() {
        follow_awaiting();
        return keys_.pending() ? Awaiting::OTHER_KEYS : pointer_.awaiting();
    }

    void request_break() {
#ifndef __EMSCRIPTEN_PTHREADS__
        break_requested_ = true; // noticed by the game at its next key or key test
        return;
#endif
        std::lock_guard<std::mutex> lock(break_mutex_);
        break_requested_ = true;
        break_asked_.notify_one();
    }

    // The thread that runs the Ctrl-Break handler when the page asks for a break.
    void watch_for_break() {
        {
            std::unique_lock<std::mutex> lock(break_mutex_);
            break_asked_.wait(lock, [this] { return break_requested_.load(); });
        }
        raise_ctrl_break();
    }

    // The screen as canvas pixels when it changed since the last call, else null.
    const uint8_t* new_frame() {
        if (!frame_dirty_.exchange(false)) return nullptr;
        copy_framebuffer(screen_);
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
            pixels_[i] = canvas_pixel(palette_rgb(screen_[i]));
        return reinterpret_cast<const uint8_t*>(pixels_);
    }

    // The message lines finished since the last call, each with its line feed.
    const std::string& take_lines() {
        std::lock_guard<std::mutex> lock(output_mutex_);
        handed_out_.swap(finished_lines_);
        finished_lines_.clear();
        return handed_out_;
    }

    const std::string& open_line() { return hand_out(open_line_); }
    const char* handed_out() const { return handed_out_.c_str(); }
    const std::string& text_screen() { return hand_out(text_screen_); }
    bool screen_open() const { return screen_open_; }
    int exit_status() const { return exit_status_; }

private:
    bool ended() const { return exit_status_ != STILL_RUNNING; }

    void stop_if_ended() {
        if (ended()) stop_here();
    }

    // The calling thread waits for good: the program has ended. Without threads the game's
    // stack sleeps for good instead, and the page goes on.
    [[noreturn]] void stop_here() {
#ifdef __EMSCRIPTEN_PTHREADS__
        std::unique_lock<std::mutex> lock(stopped_mutex_);
        for (;;) stopped_.wait(lock);
#else
        for (;;) emscripten_sleep(STOPPED_SLEEP_MS);
#endif
    }

    void follow_awaiting() { awaiting_.follow(pointer_); }

#ifndef __EMSCRIPTEN_PTHREADS__
    // A break asked for runs the Ctrl-Break handler here, on the game's stack.
    void break_if_asked() {
        if (!break_requested_) return;
        break_requested_ = false;
        raise_ctrl_break();
    }

    int poll_key() {
        for (;;) {
            break_if_asked();
            const int key = keys_.take();
            if (key >= 0) return key;
            emscripten_sleep(KEY_POLL_MS);
            last_turn_ms_ = emscripten_get_now();
        }
    }

    void give_the_page_its_turn() {
        const double now = emscripten_get_now();
        if (now - last_turn_ms_ >= YIELD_EVERY_MS) {
            page_turn();
            last_turn_ms_ = emscripten_get_now();
        }
        break_if_asked();
    }

    double last_turn_ms_ = 0;
#endif

    // Called with output_mutex_ held.
    void end_line() {
        finished_lines_ += open_line_;
        finished_lines_ += '\n';
        open_line_.clear();
    }

    const std::string& hand_out(const std::string& text) {
        std::lock_guard<std::mutex> lock(output_mutex_);
        handed_out_ = text;
        return handed_out_;
    }

    const bool on_a_page_;
    std::atomic<bool> screen_open_{false};
    std::atomic<bool> frame_dirty_{false};
    std::atomic<int> exit_status_{STILL_RUNNING};

    KeyQueue keys_;
    std::mutex stopped_mutex_;
    std::condition_variable stopped_; // never notified

    std::mutex break_mutex_;
    std::condition_variable break_asked_;
    std::atomic<bool> break_requested_{false};

    AwaitingHandoff awaiting_;

    std::mutex output_mutex_; // the three texts below
    std::string finished_lines_;
    std::string open_line_;
    std::string text_screen_;

    // Only the page's thread touches these.
    BoardPointer pointer_;
    std::string handed_out_;
    uint8_t screen_[SCREEN_WIDTH * SCREEN_HEIGHT] = {};
    uint32_t pixels_[SCREEN_WIDTH * SCREEN_HEIGHT] = {};
};

BrowserPlatform* page_platform = nullptr;

} // namespace

// The page is the window of this build: with threads, the game and the break watch get threads
// of their own, and the main thread goes back to the browser, which runs the page's event loop;
// without, the game runs here and gives the page its turns. Under node, with no page, the game
// runs on the main thread to say so and end.
void run_in_window(void (*game_main)(), const std::string& /*screenshot*/) {
    const bool on_a_page = EM_ASM_INT({ return typeof document != 'undefined'; }) != 0;
    page_platform = new BrowserPlatform(on_a_page); // lives as long as the page
    set_platform(page_platform);
    if (!on_a_page || !THREADS) {
        game_main();
        end_program(0);
    }
    std::thread([] { page_platform->watch_for_break(); }).detach();
    std::thread([game_main] {
        game_main();
        end_program(0);
    }).detach();
    emscripten_exit_with_live_runtime();
}

bool page_awaits_move() {
    return page_platform != nullptr && page_platform->awaiting_now() == Awaiting::MOVE;
}

// --- the page's side: called from its main thread; before the program has started there is
// nothing yet to see and no one to take a key ------------------------------------------------

extern "C" {

EMSCRIPTEN_KEEPALIVE void zubro_key(int key) {
    if (page_platform != nullptr) page_platform->push_key(key);
}

EMSCRIPTEN_KEEPALIVE void zubro_break() {
    if (page_platform != nullptr) page_platform->request_break();
}

// Canvas pixels (640 x 480 x RGBA) when the screen changed since the last call, else null.
EMSCRIPTEN_KEEPALIVE const uint8_t* zubro_frame() {
    return page_platform != nullptr ? page_platform->new_frame() : nullptr;
}

// Each of these puts a text into the hand-out buffer (zubro_handed_out) and gives its length in
// bytes, one byte a character code. The lines come with their line feeds, each line once.
EMSCRIPTEN_KEEPALIVE int zubro_take_lines() {
    return page_platform != nullptr ? static_cast<int>(page_platform->take_lines().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int zubro_open_line() {
    return page_platform != nullptr ? static_cast<int>(page_platform->open_line().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int zubro_text_screen() {
    return page_platform != nullptr ? static_cast<int>(page_platform->text_screen().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zubro_handed_out() {
    return page_platform != nullptr ? page_platform->handed_out() : "";
}

EMSCRIPTEN_KEEPALIVE int zubro_screen_open() {
    return page_platform != nullptr && page_platform->screen_open() ? 1 : 0;
}

// The program's exit status once it has ended, -1 while it runs.
EMSCRIPTEN_KEEPALIVE int zubro_exit_status() {
    return page_platform != nullptr ? page_platform->exit_status() : STILL_RUNNING;
}

// A press (pressed 1) or release (0) at (x, y) of the 640 x 480 picture: on the board, while
// the game waits for a move, the keys of a move once it has both squares.
EMSCRIPTEN_KEEPALIVE void zubro_pointer(int pressed, int x, int y) {
    if (page_platform != nullptr) page_platform->pointer(pressed != 0, x, y);
}

// The top left corner of the square marked for a move, y * 640 + x; -1 when none is.
EMSCRIPTEN_KEEPALIVE int zubro_marked() {
    return page_platform != nullptr ? page_platform->marked() : NO_MARK;
}

// 1 while the game waits for the first key of a move, 2 for the piece of a promotion, 0 else.
EMSCRIPTEN_KEEPALIVE int zubro_awaiting() {
    return page_platform != nullptr ? static_cast<int>(page_platform->awaiting_now()) : 0;
}
}
