// What lies under the graphics and console operations: a real window, or the headless platform
// for scripts and tests. Exactly one is installed at start; the game logic never sees which.
#pragma once

#include <string>

// What the key reader waits for, so that a platform may offer the keys of a move another way
// (a board that can be clicked): the first key of an entry at the move prompt, the piece of a
// promotion after the four keys of the move, or anything else (typed keys only).
enum class Awaiting { OTHER_KEYS = 0, MOVE = 1, PROMOTION_PIECE = 2 };

class Platform {
public:
    virtual ~Platform() = default;

    // Makes the screen visible. False, with a reason, when it cannot be opened.
    virtual bool open(std::string& why) = 0;
    // Back to the text screen (and the screenshot, when one was asked for).
    virtual void close() = 0;
    // Something was drawn into the framebuffer.
    virtual void frame_changed() {}

    // Waits for the next key: a character code 1..255, or 0x100 | scan code for a key without
    // a character. May run the Ctrl-Break handler instead of returning.
    virtual int wait_key() = 0;
    // True when a key is waiting that the key-pending test may see.
    virtual bool key_pending() = 0;
    // Removes that waiting key.
    virtual void take_key() = 0;
    // What the next key read is for; told before each key of an entry at the move prompt and
    // once more when the entry is complete.
    virtual void awaiting(Awaiting /*what*/) {}

    // The text screen.
    virtual void text_out(const char* text) = 0;
    virtual void clear_text_screen() {}

    // The transcript of the message area: text drawn there, and the end of each line.
    virtual void message_text(const char* /*text*/) {}
    virtual void message_line_end() {}

    // Ends the program with the status.
    [[noreturn]] virtual void end(int status) = 0;
};

// Installs the platform all graphics and console operations use.
void set_platform(Platform* platform);
Platform* current_platform();
