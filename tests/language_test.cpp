// The game in English (--lang en) beside the Czech default: the two tables of texts, where each
// English text is drawn, key scripts through every dialogue without a Czech word left, the same
// transcript line for line, and the English piece letters and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commands/computer_move.h"
#include "display/board_view.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/texts.h"
#include "position/fen.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/state.h"
#include "shell/command_loop.h"
#include "shell/startup.h"
#include "support/game_harness.h"

namespace {

const char* czech(Text id) { return text_in(Language::CZECH, id); }
const char* english(Text id) { return text_in(Language::ENGLISH, id); }

Text text_number(int i) { return static_cast<Text>(i); }

// --- the tables ------------------------------------------------------------------------------

TEST(Texts, EveryTextIsInBothLanguagesAndNoEnglishTextIsTheCzechOne) {
    for (int i = 0; i < TEXT_COUNT; ++i) {
        const Text id = text_number(i);
        ASSERT_NE(czech(id), nullptr) << "text " << i;
        ASSERT_NE(english(id), nullptr) << "text " << i;
        EXPECT_GT(std::strlen(czech(id)), 0u) << "text " << i;
        EXPECT_GT(std::strlen(english(id)), 0u) << "text " << i;
        if (id == Text::NO_KEY) continue; // N: ne and no
        EXPECT_STRNE(czech(id), english(id)) << "text " << i << " is not translated";
    }
}

TEST(Texts, CzechIsTheDefaultAndTheTextsFollowTheLanguageSpoken) {
    reset_game();
    EXPECT_EQ(language, Language::CZECH);
    EXPECT_STREQ(text_of(Text::MOVE_PROMPT), "Zadej tah:");
    language = Language::ENGLISH;
    EXPECT_STREQ(text_of(Text::MOVE_PROMPT), "Your move:");
    language = Language::CZECH;
}

// The width of a text as drawn: each conversion at the widest its numbers take there (%d a
// 16-bit value, the 64-bit counts ten digits, %s a square unless the place says otherwise).
int drawn_width(const char* format, int string_width) {
    int width = 0;
    for (const char* c = format; *c != 0; ++c) {
        if (*c != '%') {
            ++width;
            continue;
        }
        bool wide = false; // a 64-bit conversion (%ld, %lld)
        for (++c; *c == 'l'; ++c) wide = true;
        if (*c == 's')
            width += string_width;
        else
            width += wide ? 10 : 6; // -32768
    }
    return width;
}

enum class Place { HELP_LINE, PANEL, MESSAGE_LINE, TEXT_SCREEN, ANSWER_KEY, RECORD_NAME };

// Where each text is drawn. A message line may hold several texts and what the program adds
// there (typed keys, a move of eight columns); its English form must fit the 80 columns, or at
// least take no more of them than the Czech one, which is then clipped there too.
struct Spot {
    Place place;
    std::vector<Text> texts; // on one line; on the panel the texts one field shows by turns
    int added = 0;           // columns of the line that are no text of the tables
    int string_width = 2;    // what a %s stands for
};

const std::vector<Spot> SPOTS = {
    {Place::HELP_LINE, {Text::HELP_LINE_1}},
    {Place::HELP_LINE, {Text::HELP_LINE_2}},
    {Place::HELP_LINE, {Text::HELP_LINE_3}},
    {Place::HELP_LINE, {Text::HELP_LINE_4}},
    {Place::PANEL, {Text::WHITE_TO_MOVE, Text::BLACK_TO_MOVE}},
    {Place::PANEL, {Text::MATERIAL_BALANCE}},
    {Place::MESSAGE_LINE, {Text::BANNER_1}},
    {Place::MESSAGE_LINE, {Text::PORT_LINUX}},
    {Place::MESSAGE_LINE, {Text::PORT_WINDOWS}},
    {Place::MESSAGE_LINE, {Text::PORT_BROWSER}},
    {Place::MESSAGE_LINE, {Text::BANNER_3}},
    {Place::MESSAGE_LINE, {Text::MOVE_PROMPT}, 5},
    {Place::MESSAGE_LINE, {Text::WRONG_MOVE}},
    {Place::MESSAGE_LINE, {Text::MOVE_PLAYED}, 8},
    {Place::MESSAGE_LINE, {Text::WHITE_KING_IN_CHECK}},
    {Place::MESSAGE_LINE, {Text::BLACK_KING_IN_CHECK}},
    {Place::MESSAGE_LINE, {Text::TWO_PLAYERS_ON}},
    {Place::MESSAGE_LINE, {Text::TWO_PLAYERS_OFF}},
    {Place::MESSAGE_LINE, {Text::ASSESSMENT}},
    {Place::MESSAGE_LINE, {Text::ITERATION}, 8}, // and the first root move
    {Place::MESSAGE_LINE, {Text::BEST_MOVE, Text::VALUE}, 8},
    {Place::MESSAGE_LINE, {Text::VARIATION}, 4 * 6},
    {Place::MESSAGE_LINE, {Text::COMPUTER_PLAYED, Text::MOVE_FIGURES}, 8},
    {Place::MESSAGE_LINE, {Text::MATE}},
    {Place::MESSAGE_LINE, {Text::MATE_THREATENS}},
    // after the last root moves of a search, which are few in a position without a legal move
    {Place::MESSAGE_LINE, {Text::MATE_AT_LAST}},
    {Place::MESSAGE_LINE, {Text::STALEMATE}},
    {Place::MESSAGE_LINE, {Text::KING_CAPTURABLE}},
    {Place::MESSAGE_LINE, {Text::INTERRUPTED}},
    {Place::MESSAGE_LINE, {Text::POSSIBLE_MOVES}},
    {Place::MESSAGE_LINE, {Text::KING_CAN_BE_CAPTURED}},
    {Place::MESSAGE_LINE, {Text::NOTHING_TO_TAKE_BACK}},
    {Place::MESSAGE_LINE, {Text::NEW_DEPTH_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::DEPTH_SET}},
    {Place::MESSAGE_LINE, {Text::WRONG_DEPTH}},
    {Place::MESSAGE_LINE, {Text::POSITION_ENTRY}},
    {Place::MESSAGE_LINE, {Text::ENTRY_EXAMPLE}},
    {Place::MESSAGE_LINE, {Text::CLEAR_BOARD_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::WHITE_PIECES}},
    {Place::MESSAGE_LINE, {Text::BLACK_PIECES}},
    {Place::MESSAGE_LINE, {Text::NONSENSE}},
    {Place::MESSAGE_LINE, {Text::NO_KING_EACH}},
    {Place::MESSAGE_LINE, {Text::SIDE_TO_MOVE_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::RIGHTS_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::EN_PASSANT_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::BLACK_SHORT_CASTLING_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::BLACK_LONG_CASTLING_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::WHITE_SHORT_CASTLING_PROMPT}, 4},
    {Place::MESSAGE_LINE, {Text::WHITE_LONG_CASTLING_PROMPT}, 4},
    {Place::ANSWER_KEY, {Text::YES_KEY}},
    {Place::ANSWER_KEY, {Text::NO_KEY}},
    {Place::ANSWER_KEY, {Text::WHITE_KEY}},
    {Place::ANSWER_KEY, {Text::BLACK_KEY}},
    {Place::MESSAGE_LINE, {Text::OVERFLOW_STOP}},
    {Place::TEXT_SCREEN, {Text::GRAPHICS_ERROR}, 0, 30}, // "Graphics hardware not detected"
    {Place::TEXT_SCREEN, {Text::PRESS_A_KEY}},
    {Place::TEXT_SCREEN, {Text::FAREWELL}, 1},
    {Place::RECORD_NAME, {Text::PLAYER_NAME}},
};

// Texts drawn after others on their line, where the line may already be long (a value after
// the best move, the figures after the move played, the ends of a search after its root
// moves): the English form takes no more columns than the Czech, or it would be clipped at the
// screen's edge where the Czech is not.
constexpr Text FOLLOWING_TEXTS[] = {Text::VALUE, Text::MOVE_FIGURES, Text::INTERRUPTED,
                                    Text::MATE_AT_LAST, Text::STALEMATE};

TEST(Texts, AnEnglishTextThatFollowsOthersOnItsLineIsNoWiderThanItsCzech) {
    for (Text id : FOLLOWING_TEXTS)
        EXPECT_LE(drawn_width(english(id), 2), drawn_width(czech(id), 2)) << english(id);
}

constexpr int HELP_COLUMNS = (SCREEN_WIDTH - 250) / 8; // the help lines begin at x = 250
constexpr int PANEL_COLUMNS = (SCREEN_WIDTH - 300) / 8;
constexpr int SECOND_HELP_COLUMN = 23;

int line_width(Language l, const Spot& spot) {
    int width = 0;
    for (Text id : spot.texts) {
        const int w = drawn_width(text_in(l, id), spot.string_width);
        width = spot.place == Place::PANEL ? std::max(width, w) : width + w;
    }
    return spot.added + width;
}

// Two commands a help line, each as "XX - meaning", the second at the column where the Czech
// lines have it; the commands themselves are the same in both languages.
void expect_help_line(Text id) {
    const std::string cs = czech(id);
    const std::string en = english(id);
    ASSERT_GT(en.size(), SECOND_HELP_COLUMN + 5u) << en;
    EXPECT_LE(static_cast<int>(en.size()), HELP_COLUMNS) << en;
    EXPECT_EQ(en.substr(0, 5), cs.substr(0, 5)) << en;
    EXPECT_EQ(en.substr(SECOND_HELP_COLUMN, 5), cs.substr(SECOND_HELP_COLUMN, 5)) << en;
    EXPECT_EQ(en[SECOND_HELP_COLUMN - 1], ' ') << en;
    EXPECT_EQ(en[SECOND_HELP_COLUMN - 2], ' ') << en << ": the first column runs into the second";
}

TEST(Texts, EachEnglishTextFitsWhereItsCzechTextIsDrawn) {
    std::multiset<int> placed;
    for (const Spot& spot : SPOTS) {
        for (Text id : spot.texts) placed.insert(static_cast<int>(id));
        const std::string what = english(spot.texts.front());
        const int cs = line_width(Language::CZECH, spot);
        const int en = line_width(Language::ENGLISH, spot);
        switch (spot.place) {
        case Place::HELP_LINE:
            expect_help_line(spot.texts.front());
            break;
        case Place::PANEL:
            EXPECT_LE(en, cs) << what << ": wider than the panel's field";
            EXPECT_LE(en, PANEL_COLUMNS) << what;
            break;
        case Place::MESSAGE_LINE:
            EXPECT_TRUE(en <= MESSAGE_COLUMNS || en <= cs) << what << ": " << en << " columns";
            break;
        case Place::TEXT_SCREEN:
            EXPECT_LE(en, MESSAGE_COLUMNS) << what;
            break;
        case Place::ANSWER_KEY:
            EXPECT_TRUE(std::strlen(english(spot.texts.front())) == 1 &&
                        std::isupper(static_cast<unsigned char>(what[0])))
                << what << ": an answer is one upper-case letter, as the key reader gives it";
            break;
        case Place::RECORD_NAME:
            EXPECT_EQ(what.find_first_of(":\"\\"), std::string::npos)
                << what << ": a colon parts the players of a side, a quote ends the tag";
            break;
        }
    }
    for (int i = 0; i < TEXT_COUNT; ++i)
        EXPECT_EQ(placed.count(i), 1u)
            << "text " << i << " (" << english(text_number(i)) << ") needs exactly one place";
    // The answers of one question differ.
    EXPECT_STRNE(english(Text::YES_KEY), english(Text::NO_KEY));
    EXPECT_STRNE(english(Text::WHITE_KEY), english(Text::BLACK_KEY));
    for (Text prompt : {Text::CLEAR_BOARD_PROMPT, Text::RIGHTS_PROMPT})
        EXPECT_NE(std::string(english(prompt))
                      .find(std::string(english(Text::YES_KEY)) + "/" + english(Text::NO_KEY)),
                  std::string::npos)
            << english(prompt) << " names its answers";
}

// --- key scripts in English --------------------------------------------------------------

// The Czech words of the Czech texts that no English text has: none of them may be left in an
// English transcript, as a word of its own.
std::set<std::string> czech_words() {
    auto words_of = [](const char* text) {
        std::set<std::string> words;
        std::string word;
        for (const char* c = text;; ++c) {
            if (std::isalpha(static_cast<unsigned char>(*c))) {
                word += *c;
                continue;
            }
            if (word.size() >= 3) words.insert(word);
            word.clear();
            if (*c == 0) return words;
        }
    };
    std::set<std::string> english_words;
    for (int i = 0; i < TEXT_COUNT; ++i)
        for (const std::string& w : words_of(english(text_number(i)))) english_words.insert(w);
    std::set<std::string> result{"MAT", "PAT", "Mat"}; // short, but not to be missed
    for (int i = 0; i < TEXT_COUNT; ++i)
        for (const std::string& w : words_of(czech(text_number(i))))
            if (english_words.count(w) == 0) result.insert(w);
    return result;
}

bool letter_or_digit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Whether text holds word with no letter or digit right before or after it.
bool has_word(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !letter_or_digit(text[at - 1])) &&
            (end == text.size() || !letter_or_digit(text[end])))
            return true;
    }
    return false;
}

bool is_in(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

// The first move printed with a Czech piece letter (rook V, bishop S, knight J, queen D), also
// as the promotion piece; empty when there is none.
std::string czech_move(const std::string& text) {
    for (size_t i = 0; i + 7 <= text.size(); ++i) {
        if (i > 0 && letter_or_digit(text[i - 1])) continue;
        const char* m = text.c_str() + i;
        const bool squares = is_in(m[1], "ABCDEFGH") && is_in(m[2], "12345678") &&
                             is_in(m[3], "-x") && is_in(m[4], "ABCDEFGH") &&
                             is_in(m[5], "12345678");
        if (!squares) continue;
        if (is_in(m[0], "VSJD")) return text.substr(i, 6);
        if (m[0] == 'p' && is_in(m[6], "VSJD")) return text.substr(i, 7);
    }
    return "";
}

void expect_no_czech(const std::string& text, const std::string& what) {
    static const std::set<std::string> words = czech_words();
    ASSERT_GT(words.size(), 60u);
    for (const std::string& w : words)
        EXPECT_FALSE(has_word(text, w)) << what << ": \"" << w << "\" in\n" << text;
    EXPECT_EQ(czech_move(text), "") << what;
}

// The whole program in English from its start, with the keys typed.
GameRun run_english(const std::string& keys) {
    return run_game(keys, [] {
        language = Language::ENGLISH;
        start_game();
    });
}

// The editor in English: a cleared board, these white and black pieces, the side to move.
std::string set_up(const std::string& white, const std::string& black, char side_key) {
    return std::string("PB\nY\n") + white + "\n" + black + "\n" + side_key + "\nN\n";
}

struct Script {
    const char* what;
    std::string keys;
    std::vector<std::string> reached; // lines of the transcript the script must reach
};

TEST(English, KeyScriptsThroughEveryDialogueLeaveNoCzechWord) {
    const std::string back_rank = set_up("KG1\nRD1\npF2\npG2\npH2\n", "KG8\npF7\npG7\npH7\n", 'W');
    const Script scripts[] = {
        {"a move and the computer's answer", "e2e4", {"Your move:e2e4", " MOVE PLAYED: pE2-E4 "}},
        {"a search stopped", "e2e4\x1b", {"Search stopped!"}},
        {"refused moves and two players",
         "MZ\ne2e4f7f6d1h5a7a6XX\nMZ\n",
         {"PLAYER - PLAYER on", "Black king on E8 in check", "Wrong move or command",
          "PLAYER - PLAYER off"}},
        {"take-backs", "ZU\nMZ\ng1f3ZU\nZU\n", {"Nothing to take back"}},
        {"the search depth's edges",
         "TI\n0\nTI\n11\nTI\nx\nTI\n1\nTI\n10\n",
         {"Wrong search depth!", "SEARCH DEPTH = 1", "SEARCH DEPTH = 10"}},
        {"the assessment and the move list",
         "BE\nZL\n",
         {"Assessment of the position: 0", "20 possible moves"}},
        {"the editor, its refusals and rights",
         "PB\nY\nKE1\nKE2\n\nKE8\n\n"
         "Y\nKE1\nQD1\nDH4\nRA1\nRH1\nNB1\nBC1\npE5\nxx\npA8\n\nKE8\npD5\nRA8\nRH8\n\n"
         "Z\nW\nY\nD\nY\nN\nY\nN\nZL\ne5d6",
         {"Position entry:", "Example: Ke1, Qh4, pF7, .e2 (clear)", "Nonsense",
          "Bad position, each side must have a king", "En passant file: D"}},
        {"a mate by the computer and its mate at last",
         back_rank + "TI\n2\nSP\nSP\n",
         {"MATE", "Computer played: RD1-D8 ", "CONGRATS. MATE!"}},
        {"stalemate", set_up("KG6\nQF7\n", "KH8\n", 'B') + "SP\n", {"DRAW"}},
        {"a king that can be captured",
         set_up("KE1\nQE2\n", "KE8\n", 'W') + "ZL\nSP\n",
         {"The king can be captured", "Mate!"}},
        {"promotions",
         set_up("KE1\npA7\npB7\n", "KH8\n", 'W') + "MZ\na7a8nh8g7b7b8r",
         {" MOVE PLAYED: pA7-A8N ", " MOVE PLAYED: pB7-B8R "}},
    };
    for (const Script& s : scripts) {
        const GameRun run = run_english(s.keys);
        EXPECT_EQ(run.status, 0) << s.what;
        const auto lines = lines_of(run.transcript);
        for (const std::string& line : s.reached) {
            bool found = false;
            for (const std::string& l : lines) found = found || l.find(line) != std::string::npos;
            EXPECT_TRUE(found) << s.what << ": no line with \"" << line << "\" in\n"
                               << run.transcript;
        }
        expect_no_czech(run.transcript, s.what);
        expect_no_czech(run.text_screen, s.what);
    }
}

TEST(English, TheEndingsOfTheSearchTheOverflowAndTheGraphicsErrorSpeakEnglish) {
    const GameRun verdicts = run_game(" ", [] {
        language = Language::ENGLISH;
        moveto(1, message_y);
        announce_mate(31996);
        announce_mate(-31990);
        std::string error;
        load_fen("7k/5Q2/6K1/8/8/8/8/8 b - -", error);
        computer_move();
        load_fen("7k/6Q1/6K1/8/8/8/8/8 b - -", error);
        computer_move();
        new_game();
        ply = 1;
        first_move[1] = 990; // the twenty moves of the start run past the end of the list
        generate_moves(1);
    });
    const auto lines = lines_of(verdicts.transcript);
    ASSERT_GE(lines.size(), 4u) << verdicts.transcript;
    EXPECT_EQ(lines[1], "MATE THREATENS IN 1 MOVE(S)");
    EXPECT_EQ(lines[3], "MATE THREATENS IN 4 MOVE(S)");
    EXPECT_NE(verdicts.transcript.find(" DRAW\n"), std::string::npos);
    EXPECT_NE(verdicts.transcript.find("CONGRATS. MATE!\n"), std::string::npos);
    EXPECT_EQ(lines.back(), "ERROR: OVERFLOW!!!");
    EXPECT_EQ(verdicts.text_screen, "\n\n ZUBRO by Kravl\n\n");
    expect_no_czech(verdicts.transcript, "verdicts");

    const GameRun no_screen = run_game(
        "k",
        [] {
            language = Language::ENGLISH;
            open_graphics();
        },
        [](ScriptPlatform& p) { p.fail_open("no window today"); });
    EXPECT_EQ(no_screen.status, 1);
    EXPECT_EQ(no_screen.text_screen, "Graphics error: no window today\nPress a key to return...");
}

// The same keys give the same lines in both languages: the same count, and on each line the
// same numbers (squares, values, counts) in the same order, but for the time and the speed.
TEST(English, TheTranscriptIsTheCzechOneLineForLine) {
    const std::string keys = "e2e4ZL\nTI\n2\nd2d4BE\nZU\nMZ\nZU\nSP\nXX\ne7e5";
    const auto cs = lines_of(run_start_game(keys).transcript);
    const auto en = lines_of(run_english(keys).transcript);
    ASSERT_EQ(en.size(), cs.size());
    auto numbers = [](std::string line) {
        for (const char* timing : {",Cas=", ",Time="})
            if (line.find(timing) != std::string::npos) line.erase(line.find(timing));
        std::string digits;
        bool apart = false;
        for (char c : line) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                apart = !digits.empty();
                continue;
            }
            if (apart) digits += ' ';
            digits += c;
            apart = false;
        }
        return digits;
    };
    int lines_with_numbers = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        EXPECT_EQ(numbers(en[i]), numbers(cs[i])) << cs[i] << "\n" << en[i];
        lines_with_numbers += !numbers(cs[i]).empty();
    }
    EXPECT_GT(lines_with_numbers, 20);
}

// --- letters and keys ----------------------------------------------------------------------

TEST(English, ThePromotionKeysAndThePieceLettersOfEachLanguage) {
    struct Case {
        Language language;
        const char* keys; // typed after the four keys a7a8
        int16_t piece;    // on a8 then
    } cases[] = {
        {Language::ENGLISH, "q", QUEEN},  {Language::ENGLISH, "N", KNIGHT},
        {Language::ENGLISH, "b", BISHOP}, {Language::ENGLISH, "R", ROOK},
        {Language::ENGLISH, "s", QUEEN},  {Language::ENGLISH, "\n", QUEEN},
        {Language::CZECH, "s", KNIGHT},   {Language::CZECH, "L", BISHOP},
        {Language::CZECH, "t", ROOK},     {Language::CZECH, "n", QUEEN},
        {Language::CZECH, "q", QUEEN},
    };
    for (const Case& c : cases) {
        const GameRun run = run_game(std::string("MZ\na7a8") + c.keys, [&c] {
            language = c.language;
            std::string error;
            load_fen("7k/P7/8/8/8/8/8/4K3 w - -", error);
            command_loop_on_open_screen();
        });
        EXPECT_EQ(board[SQ_A8], c.piece) << c.keys;
        const std::string printed = std::string("pA7-A8") + piece_letter(c.language, c.piece);
        EXPECT_NE(run.transcript.find(printed), std::string::npos) << run.transcript;
    }
    // Each language names every kind with its own letter, the pawn's lower case.
    for (Language l : {Language::CZECH, Language::ENGLISH}) {
        std::set<char> letters;
        for (int16_t kind = PAWN; kind <= KING; ++kind) letters.insert(piece_letter(l, kind));
        EXPECT_EQ(letters.size(), 6u);
        EXPECT_EQ(piece_letter(l, PAWN), 'p');
    }
    EXPECT_EQ(std::string(PIECE_LETTERS[language_index(Language::CZECH)]), ".pVSJDK");
}

TEST(English, TheEditorTakesTheEnglishLettersAndAnswersOnly) {
    // A queen entered as Q stands; D (the Czech queen) is nonsense in English, as Q is in Czech.
    const GameRun en = run_game("PB\nN\nQH4\nDH5\n\n\nW\nN\n", [] {
        language = Language::ENGLISH;
        command_loop_on_open_screen();
    });
    EXPECT_EQ(board[square_of(8, 4)], QUEEN);
    EXPECT_EQ(board[square_of(8, 5)], 0);
    EXPECT_NE(en.transcript.find("Nonsense"), std::string::npos);
    EXPECT_EQ(side, WHITE_SIDE);
    const GameRun cs = run_command_loop("PB\nN\nQH4\nDH5\n\n\nC\nN\n");
    EXPECT_EQ(board[square_of(8, 4)], 0);
    EXPECT_EQ(board[square_of(8, 5)], QUEEN);
    EXPECT_NE(cs.transcript.find("Blbost"), std::string::npos);
    EXPECT_EQ(side, BLACK_SIDE);
    // The Czech answers are no answers in English: A does not clear, C is asked again.
    const GameRun again = run_game("PB\nA\n\n\nC\nB\nN\n", [] {
        language = Language::ENGLISH;
        command_loop_on_open_screen();
    });
    EXPECT_EQ(board[square_of(5, 2)], PAWN);
    EXPECT_EQ(side, BLACK_SIDE);
    int asked = 0;
    for (const std::string& line : lines_of(again.transcript))
        asked += line.rfind("To move", 0) == 0;
    EXPECT_EQ(asked, 2) << again.transcript;
}

} // namespace
