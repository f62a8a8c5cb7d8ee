// The window platform (SDL2). The game logic runs on a thread of its own; the main thread owns
// every SDL call and runs the window's event loop, so the window repaints and can be moved while
// the game computes. The other threads reach SDL only by handing the main thread a task.
//
// Breaks: Ctrl-C or Ctrl-Break in the window and closing it send the process SIGINT, as Ctrl-C in
// the terminal does (and SIGTERM, SIGHUP or SIGQUIT from outside count the same); the
// break-watch thread then runs the Ctrl-Break handler. So the handler never runs on the main
// thread, which stays free to close the window when asked. A window destroyed from outside, or
// its display lost, asks for the break too (see x11_guard.h).
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "display/graphics.h"
#include "display/program_end.h"
#include "platform/board_pointer.h"
#include "platform/break_watch.h"
#include "platform/intro_program.h"
#include "platform/key_queue.h"
#include "platform/output_file.h"
#include "platform/platform_factories.h"
#include "platform/png_writer.h"
#include "platform/sdl_keys.h"
#include "platform/sdl_screen.h"
#include "platform/terminal_key.h"
#include "platform/transcript.h"
#include "platform/x11_guard.h"

namespace {

constexpr int MIN_FRAME_MS = 10; // repaints are at most this often while the game draws
constexpr int MAX_WAIT_MS = 200; // the longest wait for an event before the loop looks again

void display_lost();

class WindowPlatform : public Platform {
public:
    // Made on the main thread, which is the one that may call SDL.
    explicit WindowPlatform(std::string screenshot)
        : screenshot_(std::move(screenshot)), main_thread_(std::this_thread::get_id()) {}

    // The main thread's life: tasks only until the window is open, then the event loop, and
    // tasks again after it has closed. It ends only with the process.
    [[noreturn]] void run_main_loop() {
        for (;;) {
            if (!showing()) {
                wait_for_task();
            } else {
                wait_for_event();
            }
            run_tasks();
            follow_awaiting();
            if (showing()) repaint_when_due();
        }
    }

    bool open(std::string& why) override {
        bool opened = false;
        on_main_thread([&] { opened = open_window(why); });
        return opened;
    }

    void close() override {
        close_transcript_file();
        save_screenshot();
        on_main_thread([this] { close_window(); }, Wait::UNTIL_DISPLAY_LOST);
    }

    void frame_changed() override {
        if (frame_dirty_.exchange(true)) return;
        wake_main_thread();
    }

    // Without a window (it could not be opened) the keyboard is the terminal: one byte, and
    // the end of the input counts as a key too.
    int wait_key() override {
        if (!window_open_) return read_terminal_key();
        return keys_.wait();
    }

    bool key_pending() override { return keys_.pending(); }
    void take_key() override { keys_.take(); }

    // Handed to the main thread, which owns the board pointer, and woken there.
    void awaiting(Awaiting what) override {
        awaiting_.tell(what);
        wake_main_thread();
    }

    // When the transcript takes standard output, the text screen moves to standard error, as
    // headless: standard output then holds exactly the transcript. A text screen on standard
    // output that cannot be written (a full device, a pipe whose reader has gone) is said, and
    // the program ends with status 1, as headless.
    void text_out(const char* text) override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        FILE* screen = transcript_file_is_stdout() ? stderr : stdout;
        if (!write_text_screen(screen, text) && screen == stdout) standard_output_failed(errno);
    }

    // The terminal is cleared only when it is one, and not when it shows the transcript; a file
    // or pipe keeps what was written.
    void clear_text_screen() override {
        if (isatty(STDOUT_FILENO) == 0 || transcript_file_is_stdout()) return;
        std::lock_guard<std::mutex> lock(output_mutex_);
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }

    void message_text(const char* text) override { transcript_file_text(text); }
    void message_line_end() override { transcript_file_line_end(); }

    // SDL is shut down on the main thread first; then nothing is left that a destructor or the
    // other threads could race, and _exit ends the process without running any.
    [[noreturn]] void end(int status) override {
        end_intro_program();
        save_screenshot();
        on_main_thread([this] { close_window(); }, Wait::UNTIL_DISPLAY_LOST);
        restore_terminal();
        close_transcript_file();
        std::lock_guard<std::mutex> lock(output_mutex_);
        std::fflush(stdout);
        std::fflush(stderr);
        if (status == 0 && standard_output_has_failed()) status = 1;
        _exit(screenshot_.exit_status(status));
    }

    // Called inside an X call, on the thread that made it, when the connection to the display
    // breaks: no thread makes an SDL call on the window after it, none waits for the main thread
    // to close it, and the break asked for here ends the program.
    void lose_display() {
        {
            std::lock_guard<std::mutex> lock(task_mutex_);
            display_lost_ = true;
        }
        task_done_.notify_all();
        request_break();
    }

private:
    // --- tasks for the main thread ---------------------------------------------------------

    // How long a caller waits for its task. Once the display is lost, the main thread may be
    // held for good in an X call of SDL's (the X server ended while SDL shut down the window),
    // so the ending of the program does not wait for it then; such a task owns what it uses, as
    // it may run after its caller has gone on.
    enum class Wait { TO_THE_END, UNTIL_DISPLAY_LOST };

    void on_main_thread(const std::function<void()>& task, Wait wait = Wait::TO_THE_END) {
        if (std::this_thread::get_id() == main_thread_) {
            task();
            return;
        }
        auto done = std::make_shared<bool>(false);
        std::unique_lock<std::mutex> lock(task_mutex_);
        tasks_.push_back([this, task, done] {
            task();
            std::lock_guard<std::mutex> finished(task_mutex_);
            *done = true;
            task_done_.notify_all();
        });
        task_posted_.notify_one();
        lock.unlock();
        wake_main_thread();
        lock.lock();
        task_done_.wait(
            lock, [&] { return *done || (wait == Wait::UNTIL_DISPLAY_LOST && display_lost_); });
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

    // From any thread: an X11 window's wait is woken without SDL (see wait_x11_events); for
    // another, SDL_PushEvent wakes the main thread from its wait for events, while SDL is up and
    // its display there. close_window waits for a push under way before SDL goes.
    void wake_main_thread() {
        if (x11_wait_) {
            wake_x11_wait();
            return;
        }
        ++pushing_;
        if (sdl_up_ && !display_lost_) {
            SDL_Event wake{};
            wake.type = wakeup_event_;
            SDL_PushEvent(&wake);
        }
        --pushing_;
    }

    // --- the window ------------------------------------------------------------------------

    bool open_window(std::string& why) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // SIGINT belongs to the break watch
        guard_x11_window(request_break); // a window destroyed from outside is a closed window
        std::string reason;
        if (!screen_.open(reason)) {
            why = "cannot open a window (" + reason +
                  "); to play without one, start the program with --headless";
            return false;
        }
        // and so is a display lost
        x11_wait_ = guard_x11_display(screen_.window(), display_lost);
        SDL_StartTextInput();
        wakeup_event_ = SDL_RegisterEvents(1);
        sdl_up_ = true;
        window_open_ = true;
        repaint_due_ = true;
        repaint_when_due();
        return true;
    }

    // A window that is gone, or whose display is, is left as it is: SDL would wait for the
    // server to confirm its end, which never comes. The process ends soon after anyway.
    void close_window() {
        sdl_up_ = false;
        if (window_left_) return;
        if (display_lost_ || (screen_.is_open() && !x11_window_exists(screen_.window()))) {
            window_left_ = true;
            return;
        }
        while (pushing_ > 0) std::this_thread::yield();
        screen_.close();
    }

    bool showing() const { return screen_.is_open() && !window_left_ && !display_lost_; }

    void repaint_when_due() {
        if (frame_dirty_) repaint_due_ = true;
        if (!repaint_due_ || SDL_GetTicks() < next_repaint_) return;
        repaint_due_ = false;
        frame_dirty_ = false; // before the copy: a change drawn during it asks again
        copy_framebuffer(frame_);
        screen_.paint(frame_, overlay());
        next_repaint_ = SDL_GetTicks() + MIN_FRAME_MS;
    }

    // Sleeps until an event comes; while a repaint waits for its turn, no longer than that, and
    // never longer than MAX_WAIT_MS, so that a display lost (after which SDL may wait on for
    // events that never come) is noticed.
    void wait_for_event() {
        int wait = MAX_WAIT_MS;
        if (repaint_due_ || frame_dirty_) {
            const Uint32 now = SDL_GetTicks();
            wait = next_repaint_ > now ? std::min(static_cast<int>(next_repaint_ - now), wait) : 0;
        }
        SDL_Event event;
        bool got = false;
        if (!x11_wait_) {
            got = SDL_WaitEventTimeout(&event, wait) != 0;
        } else {
            if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) wait_x11_events(wait);
            if (display_lost_) return;
            got = SDL_PollEvent(&event) != 0;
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
            const int code = typed_key(event.text.text, number_row_digit_);
            number_row_digit_ = 0;
            if (code != 0) push_key(code);
            break;
        }
        case SDL_KEYDOWN:
            number_row_digit_ = number_row_digit(event.key.keysym.scancode);
            key_down(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouse_button(event.button);
            break;
        default:
            break;
        }
    }

    void key_down(const SDL_KeyboardEvent& event) {
        const WindowKey key = translate_key(event);
        switch (key.action) {
        case WindowKey::GAME_KEY:
            push_key(key.key);
            return;
        case WindowKey::BREAK:
            request_break();
            return;
        case WindowKey::TOGGLE_FULLSCREEN:
            screen_.toggle_fullscreen();
            repaint_due_ = true;
            return;
        case WindowKey::NONE:
            return;
        }
    }

    void push_key(int key) { keys_.push(key); }

    // The renderer's logical size makes SDL give the points in the picture's own pixels.
    // Touches come as mouse buttons too. A key typed but not yet read comes first: the board
    // waits for it.
    void mouse_button(const SDL_MouseButtonEvent& event) {
        if (event.button != SDL_BUTTON_LEFT) return;
        if (keys_.pending()) return;
        const std::string was = pointer_.marked();
        const bool was_choosing = choosing();
        const std::string keys = event.type == SDL_MOUSEBUTTONDOWN
                                     ? pointer_.press(event.x, event.y)
                                     : pointer_.release(event.x, event.y);
        keys_.push_all(keys);
        if (pointer_.marked() != was || was_choosing != choosing()) repaint_due_ = true;
    }

    // What the game waits for, as it last said (see awaiting).
    void follow_awaiting() {
        const bool was_marked = !pointer_.marked().empty();
        const bool was_choosing = choosing();
        if (!awaiting_.follow(pointer_)) return;
        if (was_marked && pointer_.marked().empty()) repaint_due_ = true;
        if (was_choosing != choosing()) repaint_due_ = true;
    }

    bool choosing() const { return pointer_.awaiting() == Awaiting::PROMOTION_PIECE; }

    // The square marked and, while the game waits for a promotion piece, the chooser.
    ScreenOverlay overlay() const {
        ScreenOverlay o;
        o.marked = !pointer_.marked().empty();
        o.mark = {0, 0, BOARD_SQUARE, BOARD_SQUARE};
        if (o.marked) square_corner(pointer_.marked(), o.mark.x, o.mark.y);
        if (!choosing()) return o;
        o.boxes = CHOOSER_BOXES;
        for (int i = 0; i < CHOOSER_BOXES; ++i) {
            const ChooserBox box = chooser_box(i);
            o.box[i] = {box.x, box.y, CHOOSER_BOX, CHOOSER_BOX};
            o.label[i] = box.label;
        }
        return o;
    }

    void save_screenshot() {
        std::lock_guard<std::mutex> lock(output_mutex_);
        screenshot_.save();
    }

    ClosingScreenshot screenshot_;
    const std::thread::id main_thread_;

    // Owned by the main thread.
    SdlScreen screen_;
    Uint32 wakeup_event_ = 0;
    bool repaint_due_ = false;
    Uint32 next_repaint_ = 0;
    int number_row_digit_ = 0; // of the key pressed last, for the text it types
    uint8_t frame_[SCREEN_WIDTH * SCREEN_HEIGHT] = {};
    BoardPointer pointer_;

    std::atomic<bool> sdl_up_{false};   // whether other threads may push events
    std::atomic<bool> x11_wait_{false}; // the wait and its wake-up are wait_x11_events's
    std::atomic<int> pushing_{0};       // pushes under way
    std::atomic<bool> frame_dirty_{false};
    std::atomic<bool> window_open_{false};
    bool window_left_ = false; // gone from outside, or its display: SDL may not touch it
    std::atomic<bool> display_lost_{false};

    std::mutex task_mutex_;
    std::condition_variable task_posted_;
    std::condition_variable task_done_;
    std::deque<std::function<void()>> tasks_;

    KeyQueue keys_;
    AwaitingHandoff awaiting_;

    std::mutex output_mutex_; // the terminal and the screenshot
};

WindowPlatform* window_platform = nullptr; // the one there is, made by run_in_window

void display_lost() { window_platform->lose_display(); }

} // namespace

void run_in_window(void (*game_main)(), const std::string& screenshot) {
    start_break_watch(); // first: the threads started below inherit the blocked signals
    window_platform = new WindowPlatform(screenshot); // lives until _exit
    set_platform(window_platform);
    std::thread([game_main] {
        game_main();
        end_program(0);
    }).detach();
    window_platform->run_main_loop();
}
