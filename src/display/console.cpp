// Keys, the text screen and the clock, through the installed platform.
#include "display/console.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>

#include "display/platform.h"
#include "display/program_end.h"

namespace {

// A scan code lies in 0 to 255, so -1 cannot be mistaken for one.
int16_t pending_scan = -1; // second half of a key without a character, not yet read

} // namespace

void forget_pending_key() { pending_scan = -1; }

int16_t getch() {
    // The held half goes out before the platform is asked, so the two halves of a key stay
    // together.
    if (pending_scan >= 0) {
        const int16_t scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    Platform* const platform = current_platform();
    // This call must not return, since the next line uses platform.
    if (platform == nullptr) raise_ctrl_break(); // no keyboard: as at the end of the input
    const int key = platform->wait_key();
    // A key of 0x148 gives 0 now and 0x48 on the next call.
    if (key >= 0x100) {
        pending_scan = static_cast<int16_t>(key & 0xFF);
        return 0;
    }
    return static_cast<int16_t>(key & 0xFF);
}

// Does not wait: with no key pending, both commands answer 0.
int16_t bioskey(int16_t cmd) {
    Platform* const platform = current_platform();
    if (platform == nullptr || !platform->key_pending()) return 0;
    if (cmd == 0) platform->take_key();
    return 1;
}

void text_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This first pass only measures. It uses up args, so the second pass needs its own copy. A
    // negative length, meaning a failed format, prints an empty text.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    if (Platform* const platform = current_platform(); platform != nullptr) {
        platform->text_out(text.c_str());
        return;
    }
    std::fputs(text.c_str(), stdout);
}

void clrscr() {
    if (Platform* const platform = current_platform(); platform != nullptr)
        platform->clear_text_screen();
}

int32_t clock_seconds() { return static_cast<int32_t>(std::time(nullptr)); }
