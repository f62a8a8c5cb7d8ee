// The saved game's file: read and checked at the start, written whole after every command.
#include "shell/resume_file.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "commands/saved_game.h"
#include "platform/output_file.h"
#include "platform/whole_file.h"
#include "shell/pgn_games.h"

namespace {

std::string path_name;
std::string refused_why;
bool has_file = false;
bool read_game = false;
bool failed = false;
bool last_write_failed = false;
std::atomic<int> writes{0};

// The game as last kept, and its bytes; both too large for a stack. The bytes are written on
// the game thread after each command and may be written again by the thread that ends the
// program, one at a time.
SavedGame kept;
uint8_t kept_bytes[SAVE_FILE_SIZE];
bool have_kept = false; // kept holds a game: one read from the file, or one kept since
RecordFileMark mark_at_end;
std::mutex write_lock;

std::string problem_text(SaveProblem problem, const SaveHeader& header, size_t size) {
    switch (problem) {
    case SaveProblem::NOT_A_SAVE:
        return "it is not a saved game of this program";
    case SaveProblem::TRUNCATED:
        return "it is cut short (" + std::to_string(size) + " bytes of " +
               std::to_string(SAVE_FILE_SIZE) + ")";
    case SaveProblem::OTHER_VERSION:
        return "it is in version " + std::to_string(header.version) +
               " of the format; this program reads version " + std::to_string(SAVE_FORMAT_VERSION);
    case SaveProblem::OTHER_STATE_SIZE:
        return "it was saved by a build whose game state has " + std::to_string(header.state_size) +
               " bytes; this one's has " + std::to_string(sizeof(GameState));
    case SaveProblem::OTHER_LAYOUT:
        return "it was saved by a build that lays the game out otherwise";
    case SaveProblem::DAMAGED:
        return "it is damaged (its checksum does not match)";
    case SaveProblem::NOT_PLAYABLE:
        return "it holds no game this program can be in";
    case SaveProblem::NONE:
        break;
    }
    return "";
}

void write_kept_bytes() {
    std::string why;
    if (write_whole_file(path_name, kept_bytes, sizeof kept_bytes, why)) {
        last_write_failed = false;
        ++writes;
        return;
    }
    if (!last_write_failed)
        say_diagnostic("zubro: the game could not be kept in %s: %s\n", path_name.c_str(),
                       why.c_str());
    failed = true;
    last_write_failed = true;
}

} // namespace

ResumeStart open_resume_file(const std::string& path, std::string& why) {
    path_name = path;
    std::string bytes;
    const FileRead read = read_whole_file(path, SAVE_FILE_SIZE, bytes, why);
    // A game is kept in a plain file, replaced whole by a new one after every command: a FIFO,
    // a folder or a device holds no game to go on with and is no file to replace.
    if (read == FileRead::NOT_A_FILE) {
        why = "it is " + why + ", not a file a game can be kept in";
        refused_why = why;
        return ResumeStart::REFUSED;
    }
    if (read == FileRead::FAILED) {
        why = "cannot read it: " + why;
        refused_why = why;
        return ResumeStart::REFUSED;
    }
    if (read == FileRead::READ) {
        SaveHeader header;
        const SaveProblem problem = decode_saved_game(
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kept, header);
        if (problem != SaveProblem::NONE) {
            why = problem_text(problem, header, bytes.size());
            refused_why = why;
            return ResumeStart::REFUSED;
        }
        read_game = true;
        have_kept = true;
    }
    if (!can_write_whole_file(path, why)) return ResumeStart::UNWRITABLE;
    has_file = true;
    return read_game ? ResumeStart::RESUMED : ResumeStart::NEW_GAME;
}

const std::string& resume_refused_why() { return refused_why; }

bool resuming() { return read_game; }

void put_back_resumed_game() {
    put_back_saved_game(kept);
    put_back_record_file_mark(kept.record_file);
}

void keep_game() {
    if (!has_file) return;
    std::lock_guard<std::mutex> lock(write_lock);
    take_saved_game(kept);
    copy_record_file_mark(kept.record_file);
    encode_saved_game(kept, kept_bytes);
    have_kept = true;
    write_kept_bytes();
}

// The game record is written at the end, after the last command was kept: the mark of what it
// holds now goes with the game as kept, so that the next run writes the record on from there.
void keep_game_at_end() {
    if (!has_file) return;
    std::lock_guard<std::mutex> lock(write_lock);
    if (!have_kept) return; // the program ends before its game began: nothing to keep yet
    copy_record_file_mark(mark_at_end);
    bool write = last_write_failed;
    if (std::memcmp(&mark_at_end, &kept.record_file, sizeof mark_at_end) != 0) {
        std::memcpy(&kept.record_file, &mark_at_end, sizeof mark_at_end);
        encode_saved_game(kept, kept_bytes);
        write = true;
    }
    if (write) write_kept_bytes();
}

int games_kept() { return writes; }

bool resume_file_failed() { return failed; }
