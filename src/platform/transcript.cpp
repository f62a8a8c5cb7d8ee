// The transcript file of --transcript: the message area's lines, each written and flushed as it
// ends, in the window as headless writes them to standard output.
#include "platform/transcript.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "platform/output_file.h"
#include "platform/system_io.h"

namespace {

std::mutex transcript_mutex; // the game thread writes, the break thread may end the program
FILE* transcript_file = nullptr;
std::string transcript_path;
std::string open_line;
std::atomic<bool> failed{false};
std::atomic<bool> on_stdout{false}; // kept after closing: the text screen stays where it went

void say_failure(int error) {
    failed = true;
    say_diagnostic("zubro: cannot write the transcript %s: %s\n", transcript_path.c_str(),
                   std::strerror(error));
}

// The caller holds the lock and a file is open. After a failure the copy stops.
void write_open_line() {
    open_line += '\n';
    std::fwrite(open_line.data(), 1, open_line.size(), transcript_file);
    open_line.clear();
    if (std::fflush(transcript_file) == 0 && std::ferror(transcript_file) == 0) return;
    say_failure(errno);
    if (transcript_file != stdout) std::fclose(transcript_file);
    transcript_file = nullptr;
}

} // namespace

bool open_transcript_file(const std::string& path, std::string& why) {
    std::lock_guard<std::mutex> lock(transcript_mutex);
    transcript_path = path;
    if (path == "-") {
        transcript_file = stdout;
        on_stdout = true;
        return true;
    }
    std::string reason;
    const int fd = open_output_file(path, O_WRONLY | O_CREAT | O_TRUNC, reason);
    if (fd >= 0) transcript_file = fdopen(fd, "w");
    if (transcript_file != nullptr) return true;
    if (fd >= 0) {
        reason = std::strerror(errno);
        close(fd);
    }
    why = "cannot write the transcript " + path + ": " + reason;
    return false;
}

bool transcript_file_is_stdout() { return on_stdout; }

void transcript_file_text(const char* text) {
    std::lock_guard<std::mutex> lock(transcript_mutex);
    if (transcript_file != nullptr) open_line += text;
}

void transcript_file_line_end() {
    std::lock_guard<std::mutex> lock(transcript_mutex);
    if (transcript_file != nullptr) write_open_line();
}

void close_transcript_file() {
    std::lock_guard<std::mutex> lock(transcript_mutex);
    if (transcript_file == nullptr) return;
    if (!open_line.empty()) write_open_line();
    FILE* file = transcript_file;
    transcript_file = nullptr;
    if (file != stdout && std::fclose(file) != 0) say_failure(errno);
}

bool transcript_file_failed() { return failed; }
