// The headless platform, for scripts and the tests that drive the real program: keys from
// standard input, the message-area transcript on standard output, the text screen on standard
// error, the screen saved as a PNG at the end when asked for.
//
// Key rules: one byte a key, line feed delivered as Enter, a CR LF one Enter (ByteKeys). A byte is
// taken only when the program waits for a key; the key-pending test sees a key only when the next
// unread byte is an Escape. So a script can type ahead without disturbing a search, and an Escape
// in it stops the next search that polls. The end of the input ends the program as Ctrl-Break does.
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

#include "display/console.h"
#include "display/graphics.h"
#include "display/program_end.h"
#include "platform/break_watch.h"
#include "platform/byte_keys.h"
#include "platform/intro_program.h"
#include "platform/output_file.h"
#include "platform/platform_factories.h"
#include "platform/png_writer.h"
#include "platform/system_io.h"
#include "platform/transcript.h"

namespace {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(std::string screenshot) : screenshot_(std::move(screenshot)) {}

    bool open(std::string& /*why*/) override { return true; }

    void close() override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (copy_transcript_) close_transcript_file();
        screenshot_.save();
    }

    int wait_key() override {
        for (;;) {
            if (unread() == 0 && !at_end_) read_input(true);
            if (unread() == 0) raise_ctrl_break();
            const int key = keys_.key_of(static_cast<unsigned char>(input_[next_++]));
            if (key != ByteKeys::NO_KEY) return key;
        }
    }

    bool key_pending() override {
        if (unread() == 0 && !at_end_ && standard_input_ready()) read_input(false);
        return unread() > 0 && input_[next_] == KEY_ESCAPE;
    }

    void take_key() override {
        if (key_pending()) keys_.key_of(static_cast<unsigned char>(input_[next_++]));
    }

    void text_out(const char* text) override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        write_text_screen(stderr, text);
    }

    // Text in the message area waits in the open line until the line ends. A transcript file
    // asked for gets a copy; one on standard output is this one.
    void message_text(const char* text) override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        line_ += text;
        if (copy_transcript_) transcript_file_text(text);
    }

    void message_line_end() override {
        std::lock_guard<std::mutex> lock(output_mutex_);
        write_line();
        if (copy_transcript_) transcript_file_line_end();
    }

    // The end may come from the break thread while the game thread still runs: everything is
    // written under the output lock, and _exit leaves no destructor to race the other thread.
    [[noreturn]] void end(int status) override {
        end_intro_program();
        std::lock_guard<std::mutex> lock(output_mutex_);
        if (!line_.empty()) write_line();
        if (copy_transcript_) close_transcript_file();
        screenshot_.save();
        std::fflush(stderr);
        if (status == 0 && standard_output_has_failed()) status = 1;
        _exit(screenshot_.exit_status(status));
    }

private:
    size_t unread() const { return input_.size() - next_; }

    // Reads what standard input has (waiting for it when wait is set); marks its end.
    void read_input(bool wait) {
        if (next_ == input_.size()) {
            input_.clear();
            next_ = 0;
        }
        char chunk[4096];
        for (;;) {
            const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n > 0) {
                input_.append(chunk, static_cast<size_t>(n));
                return;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN && !wait) return;
            at_end_ = true;
            return;
        }
    }

    // A transcript that standard output no longer takes is said once; the game goes on.
    void write_line() {
        line_ += '\n';
        write_standard_output(line_);
        line_.clear();
    }

    ClosingScreenshot screenshot_;
    const bool copy_transcript_ = !transcript_file_is_stdout();
    std::mutex output_mutex_; // standard output and error, the open line, the screenshot
    std::string line_;        // the transcript line not yet ended
    std::string input_;       // bytes read from standard input, from next_ on not yet taken
    size_t next_ = 0;
    ByteKeys keys_;
    bool at_end_ = false;
};

} // namespace

// Ctrl-C, SIGTERM, SIGHUP and SIGQUIT are watched from here on, so this is to be called before
// the game starts.
std::unique_ptr<Platform> make_headless_platform(const std::string& screenshot) {
    use_binary_standard_streams();
    start_break_watch();
    return std::make_unique<HeadlessPlatform>(screenshot);
}
