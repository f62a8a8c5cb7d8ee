// The game record file: the PGN text of a game and its place in the file.
#include "shell/pgn_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/output_file.h"
#include "platform/record_file.h"
#include "platform/system_io.h"
#include "position/state.h"
#include "position/version.h"

namespace {

constexpr const char* EVENT = "Casual game";
constexpr size_t LINE_LENGTH = 79; // the longest movetext line, as PGN asks of its export form

std::string path_name; // as given, for the messages
std::string real_path; // a regular file's path with its links resolved: where it is replaced
int special_file = -1; // a FIFO or device, kept open from the start and written as it comes
bool is_open = false;
bool failed = false;

// What the file holds of the last game written: its number in the record and among the games
// written, its text (empty when none of it is in the file), and where the text begins (-1 when
// that is not known, as in a pipe).
int32_t written_game = 0;
int written_round = 0;
std::string written_text;
off_t written_at = -1;

// Saving runs on the game thread when a game ends and on the Ctrl-Break handler's thread at
// the end of the program; one at a time.
std::mutex save_lock;
GameRecord game_copy;

int16_t mover_of(const GameRecord& game, int64_t ply_index) {
    return static_cast<int16_t>(ply_index % 2 == 0 ? game.first_side : -game.first_side);
}

bool all_kept(const GameRecord& game) { return game.plies <= RECORD_PLIES; }

int8_t players_of(const GameRecord& game, int16_t s) {
    int8_t players = 0;
    const int kept = all_kept(game) ? static_cast<int>(game.plies) : RECORD_PLIES;
    for (int i = 0; i < kept; ++i)
        if (mover_of(game, i) == s) players = static_cast<int8_t>(players | game.made_by[i]);
    return players;
}

// A side that made no move is the one who would have answered: a person in the two-player
// mode, otherwise the opponent of whoever made the other side's move. Both players of one side
// (after SP, ZU or MZ in the game) are named as PGN names several: in order, with a colon.
std::string name_of(const GameRecord& game, int16_t s) {
    int8_t players = players_of(game, s);
    if (players == 0) {
        const int8_t other = players_of(game, static_cast<int16_t>(-s));
        players = game.two_player != 0 || other == BY_COMPUTER ? BY_PLAYER : BY_COMPUTER;
    }
    if (players == BY_PLAYER) return PLAYER_NAME;
    if (players == BY_COMPUTER) return PROGRAM_TITLE;
    return std::string(PLAYER_NAME) + ":" + PROGRAM_TITLE;
}

// Mate is the mark of the last move; a last move that leaves no legal move without it is
// stalemate. A game not wholly kept has its end unknown.
std::string result_of(const GameRecord& game) {
    if (game.plies == 0 || !all_kept(game)) return "*";
    const SanMove& last = game.moves[game.plies - 1];
    if (!last.ends_game) return "*";
    if (std::strchr(last.text, '#') == nullptr) return "1/2-1/2";
    return mover_of(game, game.plies - 1) == WHITE_SIDE ? "1-0" : "0-1";
}

std::string date_of(const GameRecord& game) {
    std::tm local{};
    char text[16];
    if (!local_time(game.started, local) ||
        std::strftime(text, sizeof text, "%Y.%m.%d", &local) == 0)
        return "????.??.??";
    return text;
}

void add_tag(std::string& out, const char* name, const std::string& value) {
    out += '[';
    out += name;
    out += " \"";
    out += value;
    out += "\"]\n";
}

void add_token(std::string& out, size_t& line_start, const std::string& token) {
    if (out.size() > line_start) {
        if (out.size() - line_start + 1 + token.size() > LINE_LENGTH) {
            out += '\n';
            line_start = out.size();
        } else {
            out += ' ';
        }
    }
    out += token;
}

void add_moves(std::string& out, const GameRecord& game, const std::string& result) {
    size_t line_start = out.size();
    const int kept = all_kept(game) ? static_cast<int>(game.plies) : RECORD_PLIES;
    const int black_first = game.first_side == BLACK_SIDE ? 1 : 0;
    for (int i = 0; i < kept; ++i) {
        const int number = 1 + (i + black_first) / 2;
        if (mover_of(game, i) == WHITE_SIDE) {
            add_token(out, line_start, std::to_string(number) + ".");
        } else if (i == 0) {
            add_token(out, line_start, std::to_string(number) + "...");
        }
        add_token(out, line_start, game.moves[i].text);
    }
    if (!all_kept(game))
        add_token(out, line_start,
                  "{The record keeps the first " + std::to_string(RECORD_PLIES) +
                      " half-moves; the game went on for " +
                      std::to_string(game.plies - RECORD_PLIES) + " more.}");
    add_token(out, line_start, result);
    out += "\n\n";
}

void report_failure(const char* what, const std::string& why) {
    failed = true;
    std::fprintf(stderr, "zubro: the game record could not be written to %s (%s): %s\n",
                 path_name.c_str(), what, why.c_str());
}

void report_failure(const char* what, int error) { report_failure(what, std::strerror(error)); }

void (*step_watch)(const char* step) = nullptr;

void step(const char* name) {
    if (step_watch != nullptr) step_watch(name);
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

// Another run of the program on the same file holds its lock only while it writes a game; a
// lock held much longer is some other program's, and the game is not kept waiting for it.
constexpr int LOCK_WAIT_MS = 10000;

// The file under its name, opened and locked against the other runs writing to it. A run that
// replaces a game puts a new file in the old one's place, so the lock taken on a file that has
// lost its name meanwhile is given up and taken again on the file that has it now. -1, with
// the reason, on failure.
int open_locked(std::string& why) {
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
bool ends_with_written_text(int fd, const struct stat& info) {
    if (written_text.empty() || written_at < 0) return false;
    const off_t end = written_at + static_cast<off_t>(written_text.size());
    if (info.st_size != end) return false;
    std::string tail(written_text.size(), 0);
    return read_file_at(fd, written_at, tail.data(), tail.size()) && tail == written_text;
}

// Appends the text; a write that fails cuts the file back to where the text began, so that
// no part of the game is left for the next one to be glued onto.
bool append_text(int fd, const struct stat& info, const std::string& text) {
    const off_t at = info.st_size;
    step("appending");
    if (write_all(fd, text)) {
        written_at = at;
        step("appended");
        return true;
    }
    const int error = errno;
    report_failure("writing", error);
    if (ftruncate(fd, at) != 0) report_failure("cutting back the text begun", errno);
    return false;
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

enum class Replaced { Yes, Failed, NoRoomBeside };

// The game's earlier text at the end of the file gives way to the new one without a moment in
// which a kill or a full disk could lose either: the new file (everything before the game,
// then its new text) is written whole beside the old one, and only then takes its name. Until
// then the file is untouched; from then on it holds the new text. A directory that takes no
// new file leaves the replacing to the caller.
Replaced replace_text(int fd, const struct stat& info, const std::string& text) {
    std::string made;
    const int out = make_file_beside(real_path, made);
    if (out < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) return Replaced::NoRoomBeside;
        report_failure("replacing the game", errno);
        return Replaced::Failed;
    }
    step("new file made");
    bool ok = copy_start(fd, out, written_at);
    if (ok) step("start copied");
    ok = ok && write_all(out, text);
    if (ok) step("text written");
    if (ok && put_in_place(out, made, real_path, info)) {
        step("renamed");
        return Replaced::Yes;
    }
    report_failure("replacing the game", errno);
    if (!ok) close(out);
    unlink(made.c_str());
    return Replaced::Failed;
}

// A regular file, locked while the game is written: a new game is appended; the game last
// written by this run is replaced while the file still ends with it, else appended again.
bool save_to_file(const std::string& text, bool same_game) {
    std::string why;
    const int fd = open_locked(why);
    if (fd < 0) {
        report_failure("opening", why);
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
        report_failure("opening", errno);
        close(fd);
        return false;
    }
    step("locked");
    remove_files_left_beside(real_path);
    const bool replace = same_game && ends_with_written_text(fd, info);
    bool ok = true;
    if (replace) {
        const Replaced r = replace_text(fd, info, text);
        if (r == Replaced::NoRoomBeside) {
            ok = append_text(fd, info, text); // both texts kept: nothing is lost
        } else {
            ok = r == Replaced::Yes;
        }
    } else if (!text.empty()) {
        ok = append_text(fd, info, text);
    }
    close(fd); // and with it the lock
    return ok;
}

// A FIFO or device takes the text as it comes; nothing in it can be replaced.
bool save_to_special_file(const std::string& text) {
    if (text.empty()) return true;
    written_at = -1;
    if (write_all(special_file, text)) return true;
    report_failure("writing", errno);
    return false;
}

} // namespace

bool open_pgn_file(const std::string& path, std::string& why) {
    const int fd = open_output_file(path, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd < 0) return false;
    if (special_file >= 0) close(special_file);
    special_file = -1;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        close(fd); // each game opens it anew: another run may have replaced it meanwhile
        real_path = resolved_path(path);
    } else {
        special_file = fd;
    }
    path_name = path;
    is_open = true;
    failed = false;
    written_game = 0;
    written_round = 0;
    written_text.clear();
    written_at = -1;
    return true;
}

void set_pgn_step_watch(void (*watch)(const char* step)) { step_watch = watch; }

bool pgn_file_failed() { return failed; }

const std::string& pgn_file_path() { return path_name; }

std::string pgn_text(const GameRecord& game, int round) {
    if (game.plies == 0) return "";
    const std::string result = result_of(game);
    std::string out;
    add_tag(out, "Event", EVENT);
    add_tag(out, "Site", "?");
    add_tag(out, "Date", date_of(game));
    add_tag(out, "Round", std::to_string(round));
    add_tag(out, "White", name_of(game, WHITE_SIDE));
    add_tag(out, "Black", name_of(game, BLACK_SIDE));
    add_tag(out, "Result", result);
    if (game.set_up) {
        add_tag(out, "SetUp", "1");
        add_tag(out, "FEN", game.start_fen);
    }
    out += '\n';
    add_moves(out, game, result);
    return out;
}

void save_game() {
    std::lock_guard<std::mutex> lock(save_lock);
    if (!is_open) return;
    copy_game_record(game_copy);
    const bool same_game = game_copy.game == written_game;
    const std::string text = pgn_text(game_copy, same_game ? written_round : written_round + 1);
    if (same_game && text == written_text) return;
    if (!same_game && text.empty()) return;
    const bool ok = special_file >= 0 ? save_to_special_file(text) : save_to_file(text, same_game);
    if (!same_game) ++written_round;
    written_game = game_copy.game;
    if (ok) {
        written_text = text;
    } else if (special_file >= 0 || written_at < 0 || !same_game) {
        written_text.clear(); // none of it is in the file: the next save writes it anew
    }
}
