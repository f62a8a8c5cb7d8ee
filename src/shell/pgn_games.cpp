// The games of the run in the game record file: which game is written when, its tags (who
// played each side, the date, the round, the result), and the safe file writer that keeps the
// file whole.
#include "shell/pgn_games.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "display/texts.h"
#include "platform/output_file.h"
#include "platform/safe_file_writer.h"
#include "platform/system_io.h"
#include "position/pgn.h"
#include "position/state.h"
#include "position/version.h"

namespace {

constexpr const char* EVENT = "Casual game";

std::string path_name; // as given, for the messages
bool failed = false;

void report_failure(const char* what, const std::string& why) {
    failed = true;
    say_diagnostic("zubro: the game record could not be written to %s (%s): %s\n",
                   path_name.c_str(), what, why.c_str());
}

// A game gone on after a take-back that could not take its old form's place follows it: both
// are in the file, and the reader is told why.
void report_kept_after(const char* what, const std::string& why) {
    say_diagnostic("zubro: the game record %s could not be replaced (%s): %s; the game as it went "
                   "on follows its old form\n",
                   path_name.c_str(), what, why.c_str());
}

// Each game follows an empty line, as PGN readers expect between games, also in a file that
// another program left ending otherwise.
SafeFileWriter writer("replacing the game", "\n\n", report_failure, report_kept_after);

// The last game written: its number among the games begun and among the games written.
int32_t written_game = 0;
int written_round = 0;

// Saving runs on the game thread when a game ends and on the Ctrl-Break handler's thread at
// the end of the program; one at a time.
std::mutex save_lock;
GameMoves game_copy;

// In a run without a record file, the mark put back with the saved game, kept as it came: that
// file still holds what the last run that wrote it left, and the next run with it writes on
// from there, so the game is neither written a second time nor lost.
RecordFileMark carried_mark{
    .written_game = 0, .written_round = 0, .written_at = -1, .text_size = 0, .text = {}};

int16_t mover_of(const GameMoves& game, int64_t ply_index) {
    return static_cast<int16_t>(ply_index % 2 == 0 ? game.first_side : -game.first_side);
}

bool all_kept(const GameMoves& game) { return game.plies <= RECORD_PLIES; }

int kept_plies(const GameMoves& game) {
    return all_kept(game) ? static_cast<int>(game.plies) : RECORD_PLIES;
}

int8_t players_of(const GameMoves& game, int16_t s) {
    int8_t players = 0;
    for (int i = 0; i < kept_plies(game); ++i)
        if (mover_of(game, i) == s) players = static_cast<int8_t>(players | game.made_by[i]);
    return players;
}

// A side that made no move is the one who would have answered: a person in the two-player
// mode, otherwise the opponent of whoever made the other side's move. Both players of one side
// (after SP, ZU or MZ in the game) are named as PGN names several: in order, with a colon. A
// person is named in the language the game speaks.
std::string name_of(const GameMoves& game, int16_t s) {
    int8_t players = players_of(game, s);
    if (players == 0) {
        const int8_t other = players_of(game, static_cast<int16_t>(-s));
        players = game.two_player != 0 || other == BY_COMPUTER ? BY_PLAYER : BY_COMPUTER;
    }
    const std::string person = text_of(Text::PLAYER_NAME);
    if (players == BY_PLAYER) return person;
    if (players == BY_COMPUTER) return PROGRAM_TITLE;
    return person + ":" + PROGRAM_TITLE;
}

// Mate is the mark of the last move; a last move that leaves no legal move without it is
// stalemate. A game not wholly kept has its end unknown.
std::string result_of(const GameMoves& game) {
    if (game.plies == 0 || !all_kept(game)) return "*";
    const SanMove& last = game.moves[game.plies - 1];
    if (!last.ends_game) return "*";
    if (std::strchr(last.text, '#') == nullptr) return "1/2-1/2";
    return mover_of(game, game.plies - 1) == WHITE_SIDE ? "1-0" : "0-1";
}

std::string date_of(const GameMoves& game) {
    std::tm local{};
    char text[16];
    if (!local_time(game.started, local) ||
        std::strftime(text, sizeof text, "%Y.%m.%d", &local) == 0)
        return "????.??.??";
    return text;
}

} // namespace

bool open_pgn_file(const std::string& path, std::string& why) {
    if (!writer.open(path, why)) return false;
    path_name = path;
    failed = false;
    written_game = 0;
    written_round = 0;
    return true;
}

void copy_record_file_mark(RecordFileMark& out) {
    std::lock_guard<std::mutex> lock(save_lock);
    if (!writer.is_open()) {
        std::memcpy(&out, &carried_mark, sizeof out);
        return;
    }
    out.written_game = written_game;
    out.written_round = written_round;
    out.written_at = writer.last_text_at();
    const std::string& text = writer.last_text();
    const bool kept = text.size() <= static_cast<size_t>(RECORD_TEXT_ROOM);
    out.text_size = kept ? static_cast<int32_t>(text.size()) : -1;
    std::memset(out.text, 0, sizeof out.text);
    if (kept) std::memcpy(out.text, text.data(), text.size());
}

// Only a file that still ends with the last game written then is that run's record, to be
// written on from there; any other file gets the game as a new one. Without a file the mark is
// carried on unchanged.
void put_back_record_file_mark(const RecordFileMark& mark) {
    std::lock_guard<std::mutex> lock(save_lock);
    if (!writer.is_open()) {
        std::memcpy(&carried_mark, &mark, sizeof mark);
        return;
    }
    if (mark.text_size <= 0) return;
    const std::string text(mark.text, static_cast<size_t>(mark.text_size));
    if (!writer.take_over_last_text(text, static_cast<off_t>(mark.written_at))) return;
    written_game = mark.written_game;
    written_round = mark.written_round;
}

bool pgn_file_failed() { return failed; }

const std::string& pgn_file_path() { return path_name; }

std::string game_pgn_text(const GameMoves& game, int round) {
    if (game.plies == 0) return "";
    const std::string result = result_of(game);
    PgnGame pgn{
        .tags = {{"Event", EVENT},
                 {"Site", "?"},
                 {"Date", date_of(game)},
                 {"Round", std::to_string(round)},
                 {"White", name_of(game, WHITE_SIDE)},
                 {"Black", name_of(game, BLACK_SIDE)},
                 {"Result", result}},
        .moves = {game.moves, static_cast<size_t>(kept_plies(game))},
        .black_first = game.first_side == BLACK_SIDE,
        .comment = "",
        .result = result,
    };
    if (game.set_up) {
        pgn.tags.push_back({"SetUp", "1"});
        pgn.tags.push_back({"FEN", game.start_fen});
    }
    if (!all_kept(game))
        pgn.comment = "The record keeps the first " + std::to_string(RECORD_PLIES) +
                      " half-moves; the game went on for " +
                      std::to_string(game.plies - RECORD_PLIES) + " more.";
    return pgn_text(pgn);
}

void save_game() {
    std::lock_guard<std::mutex> lock(save_lock);
    if (!writer.is_open()) return;
    copy_game_moves(game_copy);
    const bool same_game = game_copy.game == written_game;
    const std::string text =
        game_pgn_text(game_copy, same_game ? written_round : written_round + 1);
    if (same_game && text == writer.last_text()) return;
    if (!same_game && text.empty()) return;
    writer.write_text(text, same_game);
    if (!same_game) ++written_round;
    written_game = game_copy.game;
}
