// Whole games through the command loop: the computer plays itself move after move ("SP" at a
// small depth), with take-backs, listings, evaluations, two-player moves, wrong entries, new
// games and position edits mixed in at random. Between any two commands the game state must be
// sound (support/game_check.h), and what the transcript reports must be true of the position:
// the computer plays a legal move, or declares mate or stalemate exactly when it has none; a
// mate it announces for its move is one; a count of moves it announces is positive; a
// take-back restores the position before the move; a listing counts the generator's moves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/platform_factories.h"
#include "position/attack.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/state.h"
#include "support/game_check.h"
#include "support/game_harness.h"
#include "support/position_setup.h"

namespace {

constexpr int GAMES = 150;
constexpr int PLY_LIMIT = 160; // a game not decided by then is broken off

// A move the generator offers the side to move, and whether it keeps the mover's king safe.
struct Candidate {
    int16_t from, to, promotion, captured;
    bool legal;
};

// Every move the generator offers the side to move now. The whole state is put back afterwards,
// so that the game, and a take-back it may still do, see nothing of it.
std::vector<Candidate> candidate_moves() {
    static GameState saved;
    saved = state;

    generate_moves(1);
    std::vector<Candidate> moves;
    for (int16_t i = first_move[ply]; i < first_move[ply + 1]; ++i) {
        const Move m = move_list[i];
        make_move(i);
        moves.push_back({m.from, m.to, m.promotion, m.captured, !mover_in_check()});
        unmake_move(i);
    }

    state = saved;
    return moves;
}

std::vector<Candidate> legal_only(const std::vector<Candidate>& moves) {
    std::vector<Candidate> legal;
    for (const Candidate& c : moves)
        if (c.legal) legal.push_back(c);
    return legal;
}

int16_t own_king() { return side == WHITE_SIDE ? white_king_sq : black_king_sq; }
int16_t other_king() { return side == WHITE_SIDE ? black_king_sq : white_king_sq; }
bool side_to_move_in_check() { return is_attacked(own_king(), static_cast<int16_t>(-side)) != 0; }
bool king_capturable() { return is_attacked(other_king(), side) != 0; }

std::string name_of(int16_t square, bool lower) {
    char name[3];
    square_name(square, name);
    if (lower) name[0] = lower_case(name[0]);
    return name;
}

// The printed form of a move before it is made: piece letter, origin, - or x, destination,
// promotion letter.
std::string printed_form(const Candidate& c, const int16_t* position) {
    std::string text;
    text += piece_letter(Language::CZECH, static_cast<int16_t>(std::abs(position[c.from])));
    text += name_of(c.from, false);
    text += c.captured == 0 ? '-' : 'x';
    text += name_of(c.to, false);
    if (c.promotion != 0) text += piece_letter(Language::CZECH, c.promotion);
    return text;
}

// The number that follows `label` in text, or `missing` when the label is not there.
int number_after(const std::string& text, const std::string& label, int missing) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return missing;
    return std::atoi(text.c_str() + at + label.size());
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

enum class Command {
    NewGame,
    Depth,
    Play,
    TakeBack,
    List,
    Assess,
    TwoPlayer,
    Wrong,
    Refused,
    UserMove,
    Edit,
    Quit
};

// What a position edit is expected to leave behind.
struct EditResult {
    int16_t board[120];
    int16_t side;
    int16_t ep_target;
    bool denied[4]; // castling denied: black 0-0, black 0-0-0, white 0-0, white 0-0-0
};

// What the last command was, and what was true before it.
struct Pending {
    Command command = Command::Quit;
    std::vector<Candidate> moves; // the generator's moves before the command
    GameState before{};
    bool in_check = false;
    bool king_capturable = false;
    Candidate typed{}; // the move typed by UserMove / Refused
    int16_t promotion_chosen = 0;
    int16_t depth = 0;
    EditResult edit{};
};

// The keyboard of the soak: at every fresh command prompt it checks what the last command did
// and then types the next one, chosen at random (a fixed seed, so every run is the same).
class SoakKeyboard : public ScriptPlatform {
public:
    explicit SoakKeyboard(uint32_t seed) : ScriptPlatform(""), rng_(seed) {}

    int wait_key() override {
        if (typed_ == queued_ && at_command_prompt()) {
            if (started_) check_last_command();
            started_ = true;
            choose_next_command();
        }
        ++typed_;
        return ScriptPlatform::wait_key();
    }

    int games = 0;
    int computer_moves = 0;
    int mates = 0, stalemates = 0, edits = 0, take_backs = 0;

private:
    // --- choosing ----------------------------------------------------------------------

    void type(const std::string& keys) {
        queued_ += static_cast<int>(keys.size());
        add_keys(keys);
    }

    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }

    void choose_next_command() {
        segment_start_ = transcript.size();
        Pending next;
        next.moves = candidate_moves();
        next.before = state;
        next.in_check = side_to_move_in_check();
        next.king_capturable = king_capturable();
        const std::vector<Candidate> legal = legal_only(next.moves);

        if (::testing::Test::HasFailure() || games > GAMES) {
            next.command = Command::Quit;
        } else if (!planned_.empty()) {
            next.command = planned_.front();
            planned_.erase(planned_.begin());
        } else if (game_over_ || plies_ >= PLY_LIMIT) {
            next.command = Command::NewGame;
        } else if (legal.empty() || next.king_capturable) {
            next.command = Command::Play; // the report of mate, stalemate or "Mat!"
        } else {
            next.command = random_command(next);
        }
        type_command(next, legal);
        pending_ = next;
    }

    Command random_command(const Pending& next) {
        const uint32_t r = below(100);
        if (r < 55) return two_player == 1 && below(2) == 0 ? Command::UserMove : Command::Play;
        if (r < 65) return Command::TakeBack;
        if (r < 69) return Command::List;
        if (r < 72) return Command::Assess;
        if (r < 75) return Command::TwoPlayer;
        if (r < 81) return Command::Wrong;
        if (r < 84) {
            for (const Candidate& c : next.moves)
                if (!c.legal) return Command::Refused;
            return Command::Wrong;
        }
        if (r < 97) return Command::UserMove;
        if (r < 98 || edited_this_game_) return Command::Play;
        return Command::Edit;
    }

    void type_command(Pending& next, const std::vector<Candidate>& legal) {
        switch (next.command) {
        case Command::Quit:
            type("EN");
            break;
        case Command::NewGame:
            type("AN\n");
            ++games;
            plies_ = 0;
            game_over_ = false;
            edited_this_game_ = false;
            have_position_before_move_ = false;
            planned_.push_back(Command::Depth);
            break;
        case Command::Depth:
            next.depth = static_cast<int16_t>(below(2) == 0 ? 3 : 2);
            type("TI\n" + std::to_string(next.depth) + "\n");
            break;
        case Command::Play:
            type(below(2) == 0 ? "SP\n" : "sp\n");
            break;
        case Command::TakeBack:
            type("ZU\n");
            break;
        case Command::List:
            type("ZL\n");
            break;
        case Command::Assess:
            type("BE\n");
            break;
        case Command::TwoPlayer:
            type("MZ\n");
            break;
        case Command::Wrong:
            type_wrong_entry();
            break;
        case Command::Refused: {
            std::vector<Candidate> illegal;
            for (const Candidate& c : next.moves)
                if (!c.legal) illegal.push_back(c);
            next.typed = illegal[below(static_cast<uint32_t>(illegal.size()))];
            type_move(next);
            break;
        }
        case Command::UserMove:
            next.typed = legal[below(static_cast<uint32_t>(legal.size()))];
            type_move(next);
            break;
        case Command::Edit:
            type_edit(next);
            break;
        }
    }

    // A pawn of the side to move on its seventh rank going to its last: the loop then reads
    // one more key, the promotion choice.
    static bool asks_promotion(int16_t from, int16_t to) {
        if (board[from] != PAWN * side) return false;
        return side == WHITE_SIDE ? row_of(from) == 8 && row_of(to) == 9
                                  : row_of(from) == 3 && row_of(to) == 2;
    }

    void type_move(Pending& next) {
        const Candidate& c = next.typed;
        const bool lower = below(2) == 0;
        std::string keys = name_of(c.from, lower);
        if (below(8) == 0) keys += ' '; // spaces are dropped
        keys += name_of(c.to, !lower);
        next.promotion_chosen = 0;
        if (asks_promotion(c.from, c.to)) {
            const char* const choices[] = {"s", "L", "t", "\n", "x"};
            const int16_t kinds[] = {KNIGHT, BISHOP, ROOK, QUEEN, QUEEN};
            const uint32_t k = below(5);
            keys += choices[k];
            next.promotion_chosen = kinds[k];
            // The typed move is the record of the chosen piece.
            for (const Candidate& m : next.moves)
                if (m.from == c.from && m.to == c.to && m.promotion == kinds[k]) next.typed = m;
        }
        type(keys);
    }

    // Entries that are neither a command nor a move of the list: too short, squares off the
    // board, letters that are no command (the space is dropped: "en x" is ENX), or an origin and
    // destination that name no move of the side to move.
    void type_wrong_entry() {
        const char* const entries[] = {"XX\n",   "\n",   "E9E4", "e2\n",  "EN1\n",
                                       "en x\n", "H9H9", "B0B0", "e2e\n", ""};
        std::string keys = entries[below(sizeof entries / sizeof entries[0])];
        if (keys.empty()) keys = unlisted_move();
        type(keys);
    }

    std::string unlisted_move() {
        const std::vector<Candidate> moves = candidate_moves();
        for (;;) {
            const int16_t from =
                square_of(1 + static_cast<int>(below(8)), 1 + static_cast<int>(below(8)));
            const int16_t to =
                square_of(1 + static_cast<int>(below(8)), 1 + static_cast<int>(below(8)));
            bool listed = false;
            for (const Candidate& c : moves) listed = listed || (c.from == from && c.to == to);
            if (listed) continue;
            std::string keys = name_of(from, below(2) == 0) + name_of(to, below(2) == 0);
            if (asks_promotion(from, to)) keys += "\n";
            return keys;
        }
    }

    // --- position edits ----------------------------------------------------------------

    int16_t random_empty_square(const int16_t* model, bool pawn) {
        for (;;) {
            const int rank = pawn ? 2 + static_cast<int>(below(6)) : 1 + static_cast<int>(below(8));
            const int16_t sq = square_of(1 + static_cast<int>(below(8)), rank);
            if (model[sq] == 0) return sq;
        }
    }

    std::string entry(char letter, int16_t square) {
        return std::string(1, letter) + name_of(square, below(2) == 0) + "\n";
    }

    // A few pieces of one colour on empty squares, now and then a nonsense entry among them.
    std::string add_pieces(int16_t* model, int16_t colour, int count) {
        std::string keys;
        for (int k = 0; k < count; ++k) {
            const int16_t kind = static_cast<int16_t>(1 + below(5)); // pawn .. queen
            const int16_t sq = random_empty_square(model, kind == PAWN);
            keys += entry(kind == PAWN ? 'p' : piece_letter(Language::CZECH, kind), sq);
            model[sq] = static_cast<int16_t>(kind * colour);
        }
        if (below(3) == 0) {
            const char* const nonsense[] = {"Xe4\n", "pe8\n", "pa1\n", "K\n", "Ki9\n", "De\n"};
            keys += nonsense[below(sizeof nonsense / sizeof nonsense[0])];
        }
        return keys;
    }

    // Clears a few of the colour's pieces, never its king.
    std::string remove_pieces(int16_t* model, int16_t colour, int count) {
        std::string keys;
        for (int k = 0; k < count; ++k) {
            std::vector<int16_t> squares;
            for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
                if (model[sq] != OFF_BOARD && model[sq] * colour > 0 && model[sq] != KING * colour)
                    squares.push_back(sq);
            if (squares.empty()) break;
            const int16_t sq = squares[below(static_cast<uint32_t>(squares.size()))];
            keys += entry('.', sq);
            model[sq] = 0;
        }
        return keys;
    }

    // The whole dialogue: thinning out the position on the board, or a fresh one on a cleared
    // board (now and then without the black king at first, which sends the dialogue back to its
    // start); the side to move, after a wrong answer now and then; the rights, or not.
    void type_edit(Pending& next) {
        EditResult& r = next.edit;
        std::memcpy(r.board, board, sizeof r.board);
        std::string keys = "PB\n";
        if (below(2) == 0) {
            keys += "N\n";
            keys += remove_pieces(r.board, WHITE_SIDE, 1 + static_cast<int>(below(4))) + "\n";
            keys += remove_pieces(r.board, BLACK_SIDE, 1 + static_cast<int>(below(4))) + "\n";
        } else {
            keys += "A\n";
            for (int16_t sq = FIRST_SQUARE; sq <= LAST_SQUARE; ++sq)
                if (r.board[sq] != OFF_BOARD) r.board[sq] = 0;
            const int16_t white_king = random_empty_square(r.board, false);
            r.board[white_king] = KING;
            keys += entry('K', white_king) +
                    add_pieces(r.board, WHITE_SIDE, static_cast<int>(below(5))) + "\n";
            const bool forget_king = below(3) == 0;
            keys += add_pieces(r.board, BLACK_SIDE, static_cast<int>(below(5)));
            const int16_t black_king = random_empty_square(r.board, false);
            r.board[black_king] = -KING;
            if (forget_king) keys += "\nN\n\n"; // refused; keep the board, no white entries
            keys += entry('K', black_king) + "\n";
        }
        if (below(4) == 0) keys += "X\n"; // asked again
        r.side = below(2) == 0 ? WHITE_SIDE : BLACK_SIDE;
        keys += r.side == WHITE_SIDE ? "B\n" : "C\n";
        r.ep_target = 0;
        for (bool& d : r.denied) d = false;
        if (below(2) == 0) {
            keys += "N\n";
        } else {
            keys += "A\n";
            const char file = static_cast<char>('A' + below(10)); // I and J name no file
            keys += std::string(1, file) + "\n";
            if (file <= 'H') r.ep_target = en_passant_square(r, file);
            for (bool& d : r.denied) {
                d = below(3) == 0;
                keys += d ? "N\n" : (below(2) == 0 ? "A\n" : "\n");
            }
        }
        type(keys);
    }

    // The target the editor accepts for a file: the square passed over by a double step of the
    // other side's pawn that stands right in front of it, with both squares behind it empty.
    static int16_t en_passant_square(const EditResult& r, char file) {
        const int16_t forward = r.side == WHITE_SIDE ? 10 : -10;
        const int16_t target = static_cast<int16_t>(r.side == WHITE_SIDE ? file + 6 : file - 24);
        if (r.board[target] != 0 || r.board[target + forward] != 0) return 0;
        if (r.board[target - forward] != -r.side * PAWN) return 0;
        return target;
    }

    // --- checking ----------------------------------------------------------------------

    bool at_command_prompt() const {
        const size_t line = transcript.rfind('\n');
        const size_t start = line == std::string::npos ? 0 : line + 1;
        return transcript.compare(start, std::string::npos, "Zadej tah:") == 0;
    }

    void check_last_command() {
        const std::string segment = transcript.substr(segment_start_);
        const std::string problem = between_commands_problem();
        if (!problem.empty()) ADD_FAILURE() << problem << "\nafter:\n" << segment;
        SCOPED_TRACE("game " + std::to_string(games) + ", after:\n" + segment);
        EXPECT_FALSE(contains(segment, "MAT NA -")) << "a negative count of moves";
        EXPECT_FALSE(contains(segment, "PRETECENI")) << "the move list overflowed";
        const Pending& p = pending_;
        switch (p.command) {
        case Command::NewGame:
            EXPECT_EQ(std::memcmp(board, initial_board, sizeof board), 0);
            EXPECT_EQ(side, WHITE_SIDE);
            EXPECT_EQ(ply, 0);
            EXPECT_EQ(search_depth, 4);
            break;
        case Command::Depth:
            EXPECT_EQ(search_depth, p.depth);
            EXPECT_TRUE(contains(segment, "HLOUBKA VYPOCTU = " + std::to_string(p.depth)));
            break;
        case Command::Play:
            check_computer_move(p, segment);
            break;
        case Command::TakeBack:
            check_take_back(p, segment);
            break;
        case Command::List:
            check_listing(p, segment);
            break;
        case Command::Assess:
            EXPECT_TRUE(contains(segment, "Oceneni pozice: "));
            EXPECT_EQ(ply, 0);
            expect_same_position(p.before);
            break;
        case Command::TwoPlayer:
            EXPECT_EQ(two_player, 1 - p.before.two_player);
            EXPECT_TRUE(contains(segment, two_player == 1 ? "HRAC - HRAC aktivovano"
                                                          : "HRAC - HRAC deaktivovano"));
            break;
        case Command::Wrong:
            EXPECT_TRUE(contains(segment, "Chybny tah nebo prikaz"));
            expect_same_state(p.before);
            break;
        case Command::Refused:
            EXPECT_TRUE(contains(segment, " v sachu"));
            EXPECT_TRUE(contains(segment, "Chybny tah nebo prikaz"));
            EXPECT_EQ(ply, 0) << "the position was committed before the move was tried";
            expect_same_position(p.before);
            break;
        case Command::UserMove:
            check_user_move(p, segment);
            break;
        case Command::Edit:
            check_edit(p, segment);
            break;
        case Command::Quit:
            break;
        }
    }

    // The board and what goes with it are as before (ply aside).
    void expect_same_position(const GameState& before) {
        EXPECT_EQ(position_difference(before, state, false), "");
    }

    // Everything is as before but what a generation at the current ply writes.
    void expect_same_state(const GameState& before) {
        static GameState expected;
        expected = before;
        expected.move_count = move_count;
        std::memcpy(expected.first_move, first_move, sizeof first_move);
        EXPECT_EQ(state_difference(expected, state), "");
    }

    void check_computer_move(const Pending& p, const std::string& segment) {
        EXPECT_EQ(two_player, 0);
        const std::vector<Candidate> legal = legal_only(p.moves);
        if (p.king_capturable) {
            EXPECT_TRUE(contains(segment, "Mat!"));
            EXPECT_FALSE(contains(segment, "Pocitac zahral"));
            expect_same_position(p.before);
            game_over_ = true;
            return;
        }
        if (legal.empty()) {
            EXPECT_TRUE(contains(segment, p.in_check ? "GRATULUJI. MAT!" : "PAT!"));
            EXPECT_FALSE(contains(segment, "Pocitac zahral"));
            EXPECT_EQ(ply, 0);
            expect_same_position(p.before);
            ++(p.in_check ? mates : stalemates);
            game_over_ = true;
            return;
        }
        const size_t at = segment.find("Pocitac zahral: ");
        ASSERT_NE(at, std::string::npos) << "a legal move exists, but none was played";
        ASSERT_EQ(ply, 1);
        const Move& made = move_list[last_move];
        const Candidate* played = nullptr;
        for (const Candidate& c : legal)
            if (c.from == made.from && c.to == made.to && c.promotion == made.promotion)
                played = &c;
        ASSERT_NE(played, nullptr) << "the computer played a move that is not legal here";
        const std::string report = segment.substr(at);
        EXPECT_EQ(report.find(printed_form(*played, p.before.board)), 16u);
        check_move_report(report);
        ++computer_moves;
        ++plies_;
        remember_position_before_move(p.before);
    }

    // The report from "Pocitac zahral: " on, the move just played: its value is that of a legal
    // move, a count of moves to a mate is positive, and a move announced as mate is one.
    void check_move_report(const std::string& report) {
        const std::string line = report.substr(0, report.find('\n'));
        const int value = number_after(line, "Hodnota=", -32768);
        EXPECT_GT(value, -31999) << line;
        EXPECT_LE(value, 31998) << line;
        EXPECT_GE(number_after(report, "HROZI MAT NA ", 1), 1);
        if (contains(report, "\nMAT\n")) {
            EXPECT_EQ(value, 31998);
            EXPECT_TRUE(legal_only(candidate_moves()).empty() && side_to_move_in_check())
                << "MAT was announced, but the move does not mate";
        }
    }

    void check_user_move(const Pending& p, const std::string& segment) {
        EXPECT_TRUE(contains(segment, " PROVEDEN TAH: " + printed_form(p.typed, p.before.board)));
        ++plies_;
        if (p.before.two_player == 0) {
            // The computer answered: with a move, or with mate or stalemate.
            const bool answered = contains(segment, "Pocitac zahral: ");
            EXPECT_TRUE(answered || contains(segment, "GRATULUJI. MAT!") ||
                        contains(segment, "PAT!"));
            EXPECT_EQ(ply, answered ? 1 : 0);
            if (answered) {
                check_move_report(segment.substr(segment.find("Pocitac zahral: ")));
                ++plies_;
            }
            have_position_before_move_ = false;
            game_over_ = !answered;
            return;
        }
        EXPECT_EQ(ply, 1);
        const Move& made = move_list[last_move];
        EXPECT_EQ(made.from, p.typed.from);
        EXPECT_EQ(made.to, p.typed.to);
        EXPECT_EQ(made.promotion, p.typed.promotion);
        if (p.promotion_chosen != 0) {
            EXPECT_EQ(std::abs(board[made.to]), p.promotion_chosen);
        }
        remember_position_before_move(p.before);
    }

    void check_take_back(const Pending& p, const std::string& segment) {
        EXPECT_EQ(ply, 0);
        if (p.before.ply == 0) {
            EXPECT_TRUE(contains(segment, "Nemohu nic vratit"));
            expect_same_position(p.before);
            return;
        }
        EXPECT_FALSE(contains(segment, "Nemohu nic vratit"));
        if (have_position_before_move_) {
            EXPECT_EQ(position_difference(position_before_move_, state, false), "")
                << "the take-back did not restore the position before the move";
        }
        have_position_before_move_ = false;
        game_over_ = false;
        --plies_;
        ++take_backs;
    }

    void check_listing(const Pending& p, const std::string& segment) {
        if (p.king_capturable) {
            EXPECT_TRUE(contains(segment, "Koenig kann geschlagen werden"));
        } else {
            EXPECT_TRUE(contains(segment, std::to_string(p.moves.size()) + " moznych tahu"));
        }
        expect_same_state(p.before);
    }

    void check_edit(const Pending& p, const std::string& segment) {
        const EditResult& r = p.edit;
        EXPECT_EQ(std::memcmp(board, r.board, sizeof board), 0) << "the edited board";
        EXPECT_EQ(side, r.side);
        EXPECT_EQ(ply, 0);
        EXPECT_EQ(ep_target[0], r.ep_target);
        const int16_t corners[4] = {SQ_H8, SQ_A8, SQ_H1, SQ_A1};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(touch_count[corners[k]], r.denied[k] ? 1 : 0);
        EXPECT_EQ(touch_count[SQ_E1], 0);
        EXPECT_EQ(touch_count[SQ_E8], 0);
        EXPECT_TRUE(contains(segment, "Zadani pozice:"));
        ++edits;
        edited_this_game_ = true;
        have_position_before_move_ = false;
    }

    void remember_position_before_move(const GameState& before) {
        position_before_move_ = before;
        have_position_before_move_ = true;
    }

    std::mt19937 rng_;
    int queued_ = 0;
    int typed_ = 0;
    bool started_ = false;
    size_t segment_start_ = 0;
    Pending pending_;
    std::vector<Command> planned_{Command::Depth};
    int plies_ = 0;
    bool game_over_ = false;
    bool edited_this_game_ = false;
    GameState position_before_move_{};
    bool have_position_before_move_ = false;
};

} // namespace

TEST(SoakGame, TheComputerPlaysItselfThroughCommandsEditsAndTakeBacksAndEveryReportHolds) {
    SoakKeyboard keyboard(20261222);
    const GameRun run = run_game(keyboard, command_loop_on_open_screen);
    EXPECT_EQ(run.status, 0);
    // The soak reached what it is for: whole games, decided ones among them, edits and take-backs.
    EXPECT_GT(keyboard.games, GAMES);
    EXPECT_GT(keyboard.computer_moves, 1000);
    EXPECT_GT(keyboard.mates + keyboard.stalemates, 0);
    EXPECT_GT(keyboard.edits, 3);
    EXPECT_GT(keyboard.take_backs, 50);
    std::printf("%d games, %d computer moves, %d mates, %d stalemates, %d edits, %d take-backs\n",
                keyboard.games, keyboard.computer_moves, keyboard.mates, keyboard.stalemates,
                keyboard.edits, keyboard.take_backs);
}
