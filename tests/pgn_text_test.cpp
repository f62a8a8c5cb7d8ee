// The PGN text of a game from its tags, moves and result, without any file: the layout other
// programs read, the move numbers from either side's first move, the lines of the movetext.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "position/pgn.h"

namespace {

std::vector<SanMove> san_moves(const std::vector<const char*>& texts) {
    std::vector<SanMove> moves;
    for (const char* text : texts) {
        SanMove move{};
        std::strncpy(move.text, text, SAN_SIZE - 1);
        moves.push_back(move);
    }
    return moves;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

} // namespace

TEST(PgnText, TagsMovesAndResultInTheExportLayout) {
    const struct {
        const char* what;
        std::vector<const char*> moves;
        bool black_first;
        const char* comment;
        const char* result;
        const char* movetext;
    } cases[] = {
        {"White first", {"e4", "e5", "Nf3"}, false, "", "*", "1. e4 e5 2. Nf3 *"},
        {"Black first", {"O-O", "O-O", "Rh6a5"}, true, "", "*", "1... O-O 2. O-O Rh6a5 *"},
        {"Black's one move", {"exd8=N#"}, true, "", "0-1", "1... exd8=N# 0-1"},
        {"mate", {"f3", "e5", "g4", "Qh4#"}, false, "", "0-1", "1. f3 e5 2. g4 Qh4# 0-1"},
        {"a comment", {"d4"}, false, "went on", "*", "1. d4 {went on} *"},
        {"no moves", {}, false, "", "1/2-1/2", "1/2-1/2"},
    };
    for (const auto& c : cases) {
        const std::vector<SanMove> moves = san_moves(c.moves);
        const PgnGame game{
            {{"Event", "Casual game"}, {"Result", c.result}, {"FEN", "8/8 b - - 0 1"}},
            moves,
            c.black_first,
            c.comment,
            c.result};
        EXPECT_EQ(pgn_text(game), "[Event \"Casual game\"]\n[Result \"" + std::string(c.result) +
                                      "\"]\n[FEN \"8/8 b - - 0 1\"]\n\n" + c.movetext + "\n\n")
            << c.what;
    }
}

// The movetext is cut between tokens: no line is longer than 79 characters, and none ends
// where the next token would still have fitted. A comment longer than a line stands alone.
TEST(PgnText, MovetextLinesAreFilledUpTo79Characters) {
    std::vector<const char*> texts;
    const char* const shuffle[] = {"Nf3", "Nf6", "Ng1", "Ng8", "Nc3", "Nxe4", "Nxe4", "Qh4+"};
    std::string expected; // the movetext on one line
    for (int i = 0; i < 301; ++i) {
        texts.push_back(shuffle[i % 8]);
        if (i % 2 == 0) expected += std::to_string(i / 2 + 1) + ". ";
        expected += std::string(shuffle[i % 8]) + " ";
    }
    expected.pop_back();
    const std::vector<SanMove> moves = san_moves(texts);
    const std::string comment = "{" + std::string(100, 'c') + "}";
    const PgnGame game{{{"Result", "*"}}, moves, false, comment.substr(1, 100), "*"};
    const std::vector<std::string> lines = lines_of(pgn_text(game));
    ASSERT_GE(lines.size(), 8u);
    const size_t end = lines.size() - 3; // the movetext's lines end before the comment
    EXPECT_EQ(lines[0], "[Result \"*\"]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[end], comment);
    EXPECT_EQ(lines[end + 1], "*");
    EXPECT_EQ(lines[end + 2], "");
    std::string flat;
    for (size_t i = 2; i < end; ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 79u) << line;
        const std::string next =
            i + 1 < end ? lines[i + 1].substr(0, lines[i + 1].find(' ')) : comment;
        EXPECT_GT(line.size() + 1 + next.size(), 79u) << "line " << i << " had room for " << next;
        flat += (flat.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(flat, expected);
}
