// How the platforms the program runs on are made (the headless one, the window), and the
// scripted platform the tests and fuzzers use.
#pragma once

#include <memory>
#include <string>

#include "display/platform.h"
#include "platform/byte_keys.h"

// Keys from standard input, the message-area transcript on standard output, the text screen on
// standard error; the screen is written to screenshot (a PNG) when the program ends, if given.
std::unique_ptr<Platform> make_headless_platform(const std::string& screenshot);

// Opens no window yet: runs game_main on a thread of its own while this (the main) thread runs
// the window's event loop. Never returns; the program ends through Platform::end.
[[noreturn]] void run_in_window(void (*game_main)(), const std::string& screenshot);

// In the browser build: whether the game waits for a move at its prompt now, with no key typed
// before it still to be read, so that the position on the board stands still while the page
// reads it. Asked from the page's thread.
bool page_awaits_move();

// Thrown by the scripted platform's end(), so that a test can run the game in-process and see
// how it ended.
struct ProgramExit {
    int status;
};

// Keys from a string, with the same key rules as the headless platform (line feed as Enter, the
// key-pending test sees only an Escape, the end of the keys runs the Ctrl-Break handler); the
// transcript and the text screen are collected into strings; end() throws ProgramExit.
class ScriptPlatform : public Platform {
public:
    explicit ScriptPlatform(std::string keys);
    bool open(std::string& why) override;
    void close() override;
    int wait_key() override;
    bool key_pending() override;
    void take_key() override;
    void text_out(const char* text) override;
    void message_text(const char* text) override;
    void message_line_end() override;
    [[noreturn]] void end(int status) override;

    // Makes open() fail with this reason (to test the no-display path).
    void fail_open(std::string why) { open_error_ = std::move(why); }
    // More keys at the end of the script.
    void add_keys(const std::string& keys) { keys_ += keys; }

    std::string transcript;  // finished lines, each with its line feed, then the open line
    std::string text_screen; // everything printed on the text screen
    bool is_open = false;

private:
    std::string keys_;
    size_t next_ = 0;
    ByteKeys byte_keys_;
    std::string open_error_;
};
