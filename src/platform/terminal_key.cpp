#include "platform/terminal_key.h"

#include <cerrno>
#include <mutex>
#include <termios.h>
#include <unistd.h>

#include "display/console.h"
#include "display/graphics.h"

namespace {

std::mutex terminal_mutex;
termios line_mode{};
bool key_mode = false; // the terminal is in the mode below and line_mode holds what it was

// Characters one at a time, without echo. Signals stay on, so Ctrl-C is still a break.
void enter_key_mode() {
    std::lock_guard<std::mutex> lock(terminal_mutex);
    if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &line_mode) != 0) return;
    termios keys = line_mode;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    key_mode = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
}

} // namespace

// The rest of a key that sends several bytes (an arrow, a function key) is dropped with the
// mode, so that it does not reach the shell after the program.
void restore_terminal() {
    std::lock_guard<std::mutex> lock(terminal_mutex);
    if (!key_mode) return;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &line_mode);
    key_mode = false;
}

int read_terminal_key() {
    enter_key_mode();
    unsigned char byte = 0;
    ssize_t n;
    do {
        n = read(STDIN_FILENO, &byte, 1);
    } while (n < 0 && errno == EINTR);
    restore_terminal();
    if (n <= 0 || byte == '\n') return KEY_ENTER;
    return byte;
}
