// The safe file writer's steps in their order, with the system's fsync seen among them: a text
// replaced, or a whole file's content (the saved game's), is on the disk in the new file before
// that file takes the old one's name, so that a crash of the machine at any moment leaves one
// whole form of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "platform/safe_file_writer.h"
#include "platform/whole_file.h"
#include "support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> steps; // the writer's steps and the fsyncs, as they came
std::string new_file_prefix;    // the start of the name of a new file beside the one written

void note_step(const char* step) { steps.push_back(step); }

std::vector<std::string> reports;

void note_report(const char* what, const std::string& why) {
    reports.push_back(what + (": " + why));
}

// The name of the file open as fd, as the new file beside ("new file") or as it is.
std::string name_of_open_file(int fd) {
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    const std::string name = path.filename().string();
    return name.rfind(new_file_prefix, 0) == 0 ? "new file" : name;
}

} // namespace

// Every fsync of this test program comes here: it is noted among the steps, named by the file
// it makes durable, and then made.
extern "C" int fsync(int fd) {
    steps.push_back("fsync " + name_of_open_file(fd));
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

struct Watched {
    Watched() {
        steps.clear();
        reports.clear();
        set_write_step_watch(note_step);
    }
    ~Watched() { set_write_step_watch(nullptr); }
};

} // namespace

TEST(SafeFileWriter, AReplacedTextIsSyncedInTheNewFileBeforeTheRename) {
    const fs::path file = scratch_dir("replace") / "games.pgn";
    new_file_prefix = ".games.pgn.zubro-";
    SafeFileWriter writer("replacing the text", "\n", note_report, note_report);
    std::string why;
    ASSERT_TRUE(writer.open(file.string(), why)) << why;
    ASSERT_TRUE(writer.write_text("first\n", false));
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);

    const struct {
        const char* what;
        std::string text;
        bool replace_last;
        bool whole;
        const char* left;
        std::vector<std::string> steps;
    } cases[] = {
        {"appended",
         "second\n",
         false,
         false,
         "first\nsecond\n",
         {"locked", "appending", "appended"}},
        {"the last text replaced",
         "second, again\n",
         true,
         false,
         "first\nsecond, again\n",
         {"locked", "new file made", "start copied", "text written", "fsync new file", "synced",
          "renamed"}},
        {"the whole content replaced",
         "all new\n",
         false,
         true,
         "all new\n",
         {"new file made", "start copied", "text written", "fsync new file", "synced", "renamed"}},
    };
    for (const auto& c : cases) {
        const Watched watched;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
        const bool written = c.whole ? write_whole_file(file.string(), bytes, c.text.size(), why)
                                     : writer.write_text(c.text, c.replace_last);
        EXPECT_TRUE(written) << c.what << ": " << why;
        EXPECT_EQ(reports, std::vector<std::string>{}) << c.what;
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_EQ(file_text(file), c.left) << c.what;
        if (!c.whole) EXPECT_EQ(writer.last_text(), c.text) << c.what;
        struct stat info;
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << c.what << ": the new file keeps the mode";
    }
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "games.pgn") << "nothing is left beside";
}
