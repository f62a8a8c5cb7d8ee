// The scripted platform of the tests and fuzzers: keys from a string under the same rules as the
// headless platform, and everything the program writes collected in strings.
#include <utility>

#include "display/console.h"
#include "display/graphics.h"
#include "display/program_end.h"
#include "platform/platform_factories.h"

ScriptPlatform::ScriptPlatform(std::string keys) : keys_(std::move(keys)) {}

bool ScriptPlatform::open(std::string& why) {
    if (!open_error_.empty()) {
        why = open_error_;
        return false;
    }
    is_open = true;
    return true;
}

void ScriptPlatform::close() { is_open = false; }

// The end of the script is the end of the input: the program is broken off as by Ctrl-Break.
int ScriptPlatform::wait_key() {
    for (;;) {
        if (next_ >= keys_.size()) raise_ctrl_break();
        const int key = byte_keys_.key_of(static_cast<unsigned char>(keys_[next_++]));
        if (key != ByteKeys::NO_KEY) return key;
    }
}

bool ScriptPlatform::key_pending() { return next_ < keys_.size() && keys_[next_] == KEY_ESCAPE; }

void ScriptPlatform::take_key() {
    if (key_pending()) byte_keys_.key_of(static_cast<unsigned char>(keys_[next_++]));
}

void ScriptPlatform::text_out(const char* text) { text_screen += text; }

void ScriptPlatform::message_text(const char* text) { transcript += text; }

void ScriptPlatform::message_line_end() { transcript += '\n'; }

void ScriptPlatform::end(int status) { throw ProgramExit{status}; }
