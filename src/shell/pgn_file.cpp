// The game record file: the PGN text of a game and its place in the file.
#include "shell/pgn_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_io.h"
#include "position/state.h"
#include "position/version.h"

namespace {

constexpr const char* EVENT = "Casual game";
constexpr size_t LINE_LENGTH = 79; // the longest movetext line, as PGN asks of its export form

std::string path_name;
int file = -1;
bool failed = false;

// What the file holds of the last game written: its number in the record and among the games
// written, its text, and where the text begins and ends in the file (-1 when the file cannot
// be told its position, as a pipe).
int32_t written_game = 0;
int written_round = 0;
std::string written_text;
off_t written_at = -1;
off_t written_end = -1;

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

void report_failure(const char* what) {
    failed = true;
    std::fprintf(stderr, "zubro: the game record could not be written to %s (%s): %s\n",
                 path_name.c_str(), what, std::strerror(errno));
}

bool write_all(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(file, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The game's earlier text may be replaced only where it is still the end of the file.
bool may_replace(int32_t game) {
    if (game != written_game || written_at < 0) return false;
    struct stat info;
    return fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == written_end;
}

} // namespace

bool open_pgn_file(const std::string& path, std::string& why) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | OWN_FILE_FLAGS, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (file >= 0) close(file);
    file = fd;
    path_name = path;
    failed = false;
    written_game = 0;
    written_round = 0;
    written_text.clear();
    written_at = written_end = -1;
    return true;
}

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
    if (file < 0) return;
    copy_game_record(game_copy);
    const bool same_game = game_copy.game == written_game;
    const std::string text = pgn_text(game_copy, same_game ? written_round : written_round + 1);
    if (same_game && text == written_text) return;
    const bool replace = may_replace(game_copy.game);
    if (!replace && text.empty()) return;
    if (replace) {
        if (ftruncate(file, written_at) != 0) return report_failure("replacing the game");
    } else {
        written_at = lseek(file, 0, SEEK_END);
    }
    if (!same_game) ++written_round;
    written_game = game_copy.game;
    written_text = text;
    if (!write_all(text)) {
        written_at = -1; // what the file holds now is not known
        return report_failure("writing");
    }
    if (written_at >= 0) written_end = written_at + static_cast<off_t>(text.size());
}
