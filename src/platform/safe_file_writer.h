// A file that texts are added to, and replaced in, so that a kill or a full disk at any moment
// never leaves part of a text in it, and runs of the program on one file take turns: each write
// holds the file's lock; a text is appended, and the file cut back when that fails; a text
// replaced is written whole into a new file beside, made durable, which then takes the file's
// name. A FIFO or device takes each text as it comes, unlocked, and nothing in it is replaced.
#pragma once
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// For the tests of a kill at any moment and of the order of the steps: each step of writing a
// regular file is named to the watch as it is reached: "locked", then "appending" and
// "appended"; or, for a text written in a new file beside, "new file made", "start copied"
// (what is kept of the file before the text), "text written", "synced" (the new file is on the
// disk) and "renamed" (it has the file's name). None by default.
void set_write_step_watch(void (*watch)(const char* step));

enum class NewFileBeside { RENAMED, FAILED, NO_ROOM, NOT_RENAMED };

// The file at real_path (its links resolved) gives way to a new file made beside it, holding
// the first `keep` bytes of the open file `keep_from` and then `text`, without a moment in
// which a kill or a full disk could lose the old form or the new: the new file is written
// whole, given `like`'s mode (and owner, where this run may; without `like` it keeps its own,
// for its owner alone), made durable on the disk, and only then renamed over the file. Until then
// the file is untouched; from then on it holds the new form. NO_ROOM where the folder takes no new
// file; NOT_RENAMED, with errno, where the new file was written whole but may not take the name
// (a sticky folder holding another user's file, an append-only file); FAILED otherwise, with
// errno. The new file is removed in each of these.
NewFileBeside replace_through_new_file(const std::string& real_path, int keep_from, off_t keep,
                                       const std::string& text, const struct stat* like);

class SafeFileWriter {
public:
    // How a failure is said: what was being done ("writing", "opening", ...) and why it failed.
    using Report = void (*)(const char* what, const std::string& why);

    // `replacing` names what is done when a text is replaced, for the reports ("replacing the
    // game"). `between` is the line ends a text appended follows (one, "\n", for a line of its
    // own; two for an empty line before it): the file gets those it lacks first. `kept_after`
    // says, with the reason, that a text to be replaced was appended after its old form
    // instead, since the file could not be replaced: no failure, both are in the file.
    SafeFileWriter(const char* replacing, const char* between, Report report, Report kept_after);

    // Opens the file for appending, creating it when missing, so that a file that cannot be
    // written is known before anything is to be written. False, with the reason, when it cannot
    // be opened. Forgets the text last written.
    bool open(const std::string& path, std::string& why);
    bool is_open() const { return opened; }

    // Adds the text at the end of the file. With `replace_last`, the text last written gives
    // way to it instead while the file still ends with it (nothing else appended since); where
    // the file's folder takes no new file, or the new file may not take the file's name, it is
    // appended after the old form. True when the text is in the file; a failure is reported (as
    // many as there were).
    bool write_text(const std::string& text, bool replace_last);

    // The text last written that the file still holds as far as this run knows; empty when none.
    const std::string& last_text() const { return written_text; }
    // Where it begins (-1 when that is not known). And both as an earlier run left them, for a
    // run that goes on with its game: taken over only when the file ends with that text there
    // now (it is the file written then, and nothing was added since); false otherwise.
    off_t last_text_at() const { return written_at; }
    bool take_over_last_text(const std::string& text, off_t at);

private:
    int open_locked(std::string& why);
    int lock_for_writing(struct stat& info);
    bool ends_with_written_text(int fd, const struct stat& info);
    bool append_text(int fd, const struct stat& info, const std::string& text);
    bool write_regular(const std::string& text, bool replace_last);
    bool write_special(const std::string& text);

    const char* replacing;
    const char* between;
    Report report;
    Report kept_after;
    std::string real_path; // a regular file's path with its links resolved: where it is replaced
    int special_file = -1; // a FIFO or device, kept open from the start and written as it comes
    bool opened = false;
    // The text last written, and where it begins (-1 when that is not known, as in a pipe).
    std::string written_text;
    off_t written_at = -1;
};
