// The safe file writer: the lock, the append cut back on failure, and the new file beside that
// takes the file's name; raw writes, so that what reached the file is known to the byte.
#include "platform/safe_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/safe_file_system.h"
#include "platform/system_io.h"

namespace {

void (*step_watch)(const char* step) = nullptr;

void tell_step_watch(const char* step) {
    if (step_watch != nullptr) step_watch(step);
}

bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file as it is up to `length`, into another.
bool copy_start(int from, int to, off_t length) {
    char buffer[1 << 16];
    for (off_t at = 0; at < length;) {
        const size_t chunk = static_cast<size_t>(std::min<off_t>(length - at, sizeof buffer));
        if (!read_file_at(from, at, buffer, chunk) || !write_all(to, std::string(buffer, chunk)))
            return false;
        at += static_cast<off_t>(chunk);
    }
    return true;
}

// What goes before a text appended to a file that ends as `end` (its last bytes, as many as
// `between` has or fewer in a shorter file) so that the text follows the line ends `between`:
// a file written or edited by another program may end in the middle of a line.
std::string separation_after(const std::string& end, const std::string& between) {
    if (end.empty()) return "";
    size_t line_ends = 0;
    while (line_ends < end.size() && end[end.size() - 1 - line_ends] == '\n') ++line_ends;
    return std::string(between.size() - line_ends, '\n');
}

// Another run of the program on the same file holds its lock only while it writes; a lock
// held much longer is some other program's, and the run is not kept waiting for it.
constexpr int LOCK_WAIT_MS = 10000;

} // namespace

void set_write_step_watch(void (*watch)(const char* step)) { step_watch = watch; }

NewFileBeside replace_through_new_file(const std::string& real_path, int keep_from, off_t keep,
                                       const std::string& text, const struct stat* like) {
    std::string made;
    const int out = make_file_beside(real_path, made);
    if (out < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? NewFileBeside::NO_ROOM
                                                                   : NewFileBeside::FAILED;
    tell_step_watch("new file made");
    bool ok = copy_start(keep_from, out, keep);
    if (ok) tell_step_watch("start copied");
    ok = ok && write_all(out, text);
    if (ok) tell_step_watch("text written");
    struct stat own;
    if (like == nullptr) like = fstat(out, &own) == 0 ? &own : nullptr;
    ok = ok && like != nullptr;
    const bool synced = ok && give_mode_sync_and_close(out, *like);
    if (synced) tell_step_watch("synced");
    if (synced && rename_over(made, real_path)) {
        tell_step_watch("renamed");
        return NewFileBeside::RENAMED;
    }
    const int error = errno;
    if (!ok) close(out);
    unlink(made.c_str());
    errno = error;
    return synced ? NewFileBeside::NOT_RENAMED : NewFileBeside::FAILED;
}

SafeFileWriter::SafeFileWriter(const char* replacing_what, const char* between_texts,
                               Report report_to, Report kept_after_to)
    : replacing(replacing_what), between(between_texts), report(report_to),
      kept_after(kept_after_to) {}

bool SafeFileWriter::take_over_last_text(const std::string& text, off_t at) {
    if (!opened || special_file >= 0) return false; // nothing in a FIFO or device is replaced
    const int fd = ::open(real_path.c_str(), O_RDONLY | OWN_FILE_FLAGS);
    if (fd < 0) return false;
    written_text = text;
    written_at = at;
    struct stat info;
    const bool there = fstat(fd, &info) == 0 && ends_with_written_text(fd, info);
    close(fd);
    if (there) return true;
    written_text.clear();
    written_at = -1;
    return false;
}

bool SafeFileWriter::open(const std::string& path, std::string& why) {
    const int fd = open_output_file(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) return false;
    if (special_file >= 0) close(special_file);
    special_file = -1;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        close(fd); // each write opens it anew: another run may have replaced it meanwhile
        real_path = resolved_path(path);
    } else {
        special_file = fd;
    }
    opened = true;
    written_text.clear();
    written_at = -1;
    return true;
}

// The file under its name, opened and locked against the other runs writing to it. A run that
// replaces a text puts a new file in the old one's place, so the lock taken on a file that has
// lost its name meanwhile is given up and taken again on the file that has it now. -1, with
// the reason, on failure.
int SafeFileWriter::open_locked(std::string& why) {
    constexpr int TRIES = 100;
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        int fd = open_output_file(real_path, O_RDWR | O_APPEND | O_CREAT, why);
        if (fd < 0 && errno == EACCES) // write-only: appended to, never replaced
            fd = open_output_file(real_path, O_WRONLY | O_APPEND | O_CREAT, why);
        if (fd < 0) return -1;
        if (!lock_whole_file(fd, LOCK_WAIT_MS)) {
            close(fd);
            why = "another program keeps the file locked";
            return -1;
        }
        if (is_file_named(fd, real_path)) return fd;
        close(fd);
    }
    why = "the file keeps being replaced";
    return -1;
}

// Whether the end of the file is still this run's last text, which may then be replaced.
bool SafeFileWriter::ends_with_written_text(int fd, const struct stat& info) {
    if (written_text.empty() || written_at < 0) return false;
    const off_t end = written_at + static_cast<off_t>(written_text.size());
    if (info.st_size != end) return false;
    std::string tail(written_text.size(), 0);
    return read_file_at(fd, written_at, tail.data(), tail.size()) && tail == written_text;
}

// Appends the text, after the line ends `between` asks; a write that fails cuts the file back to
// where it ended, so that no part of the text is left for the next one to be glued onto.
bool SafeFileWriter::append_text(int fd, const struct stat& info, const std::string& text) {
    const off_t at = info.st_size;
    const off_t wanted = static_cast<off_t>(std::strlen(between));
    std::string end(static_cast<size_t>(std::min(at, wanted)), 0);
    // A file open for writing only cannot be read: its end is taken as it comes.
    if (!read_file_at(fd, at - static_cast<off_t>(end.size()), end.data(), end.size())) end.clear();
    const std::string before = separation_after(end, between);
    tell_step_watch("appending");
    if (write_all(fd, before + text)) {
        written_at = at + static_cast<off_t>(before.size());
        tell_step_watch("appended");
        return true;
    }
    const int error = errno;
    report("writing", std::strerror(error));
    if (ftruncate(fd, at) != 0) report("cutting back the text begun", std::strerror(errno));
    return false;
}

// The regular file opened and locked for writing, its state in `info`, and the new files a
// killed run left beside it removed. -1 when it cannot be, the failure reported.
int SafeFileWriter::lock_for_writing(struct stat& info) {
    std::string why;
    const int fd = open_locked(why);
    if (fd < 0) {
        report("opening", why);
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        report("opening", std::strerror(errno));
        close(fd);
        return -1;
    }
    tell_step_watch("locked");
    remove_files_left_beside(real_path);
    return fd;
}

// A regular file, locked while the text is written: a text is appended; the text last written
// is replaced while the file still ends with it, else appended again.
bool SafeFileWriter::write_regular(const std::string& text, bool replace_last) {
    struct stat info;
    const int fd = lock_for_writing(info);
    if (fd < 0) return false;
    const bool replace = replace_last && ends_with_written_text(fd, info);
    bool ok = true;
    if (replace) {
        const NewFileBeside r = replace_through_new_file(real_path, fd, written_at, text, &info);
        if (r == NewFileBeside::NO_ROOM || r == NewFileBeside::NOT_RENAMED) {
            const std::string why = std::strerror(errno);
            ok = append_text(fd, info, text); // both texts kept: nothing is lost
            if (ok) kept_after(replacing, why);
        } else {
            ok = r == NewFileBeside::RENAMED;
            if (!ok) report(replacing, std::strerror(errno));
        }
    } else if (!text.empty()) {
        ok = append_text(fd, info, text);
    }
    close(fd); // and with it the lock
    return ok;
}

// A FIFO or device takes the text as it comes; nothing in it can be replaced.
bool SafeFileWriter::write_special(const std::string& text) {
    if (text.empty()) return true;
    written_at = -1;
    if (write_all(special_file, text)) return true;
    report("writing", std::strerror(errno));
    return false;
}

bool SafeFileWriter::write_text(const std::string& text, bool replace_last) {
    const bool ok = special_file >= 0 ? write_special(text) : write_regular(text, replace_last);
    if (ok) {
        written_text = text;
    } else if (special_file >= 0 || written_at < 0 || !replace_last) {
        written_text.clear(); // none of it is in the file: the next write adds it anew
    }
    return ok;
}
