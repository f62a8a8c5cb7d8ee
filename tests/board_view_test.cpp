// The screen outside the message area: title, help lines, board, pieces and status panel, checked
// pixel by pixel at the places that matter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "display/board_view.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "position/state.h"
#include "support/game_harness.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Both corners belong to the rectangle. The set holds absolute screen positions, so two results
// are equal only when the same pixels are lit in the same place.
Pixels pixels_of(int16_t colour, int left, int top, int right, int bottom) {
    Pixels found;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour)
                found.insert({x, y});
    return found;
}

// Passes as soon as no other colour occurs; it does not ask that each allowed colour is present.
// Where something must be drawn, a pixels_of check goes with it.
bool only(std::set<int16_t> allowed, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (allowed.count(pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y))) == 0)
                return false;
    return true;
}

// The start screen as the program shows it before the banner.
class StartScreen : public ::testing::Test {
protected:
    void SetUp() override {
        reset_game();
        open_graphics();
        show_position();
    }
};

} // namespace

TEST_F(StartScreen, BoardSquaresFrameAndLabels) {
    struct Spot {
        const char* what;
        int16_t x, y, colour;
    };
    // Squares are 20 pixels apart from (10, 10), so e4, fifth column and fifth row from the top,
    // starts at 10 + 4 * 20 = 90 both ways. Each bar is one pixel larger than that step: h1 starts
    // at 150 and still covers 170, which is why neighbours share an edge.
    const Spot spots[] = {
        {"frame top left", 0, 0, RED},
        {"frame bottom right", 180, 180, RED},
        {"frame left of rank 5", 4, 90, RED},
        {"frame right of the board", 175, 60, RED},
        {"a8 is light", 11, 11, LIGHTGRAY},
        {"b8 is dark", 31, 11, DARKGRAY},
        {"a1 is dark", 11, 151, DARKGRAY},
        {"h1 is light", 151, 151, LIGHTGRAY},
        {"e4, empty, light", 100, 100, LIGHTGRAY},
        {"d4, empty, dark", 80, 100, DARKGRAY},
        {"d5 and e4 meet: the later bar wins", 90, 90, LIGHTGRAY},
        {"bottom right corner of h1", 170, 170, LIGHTGRAY},
        {"outside the frame", 181, 100, BLACK},
    };
    for (const Spot& s : spots) EXPECT_EQ(pixel_at(s.x, s.y), s.colour) << s.what;

    // File letters below the board, rank digits left of it, in BROWN on the frame.
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(pixels_of(BROWN, 17 + 20 * i, 173, 24 + 20 * i, 180).empty()) << "file " << i;
        // Neither BLACK nor gray may show in the cell, so the letter has to lie directly on the
        // red frame, without a background of its own.
        EXPECT_TRUE(only({BROWN, RED}, 17 + 20 * i, 173, 24 + 20 * i, 180)) << "file " << i;
        EXPECT_FALSE(pixels_of(BROWN, 1, 16 + 20 * i, 8, 23 + 20 * i).empty()) << "rank " << 8 - i;
    }
    EXPECT_TRUE(pixels_of(BROWN, 181, 0, 639, 479).empty()) << "no label outside the frame";
}

TEST_F(StartScreen, WhitePlaysUpwards) {
    // Each position is the square's corner plus an offset inside the picture: e2 starts at (90,
    // 130), so the pawn's base is tested at (100, 146). Both colours use the same offsets, so
    // black pieces are not turned upside down.
    struct Spot {
        const char* what;
        int16_t x, y, colour;
    };
    // Picture pixels that are set: the pawn's base (row 16, column 10), the king's cross (row 2,
    // column 9), the queen's left ball (row 4, column 1), the rook's battlements (row 4, column 3).
    const Spot spots[] = {
        {"white pawn e2", 90 + 10, 130 + 16, WHITE}, {"black pawn e7", 90 + 10, 30 + 16, BLACK},
        {"white king e1", 90 + 9, 150 + 2, WHITE},   {"black king e8", 90 + 9, 10 + 2, BLACK},
        {"white queen d1", 70 + 1, 150 + 4, WHITE},  {"black queen d8", 70 + 1, 10 + 4, BLACK},
        {"white rook a1", 10 + 3, 150 + 4, WHITE},   {"black rook h8", 150 + 3, 10 + 4, BLACK},
    };
    for (const Spot& s : spots) EXPECT_EQ(pixel_at(s.x, s.y), s.colour) << s.what;
    // Rank 2 starts at y = 10 + 6 * 20 = 130, so this covers ranks 8 to 3.
    EXPECT_TRUE(pixels_of(WHITE, 10, 10, 170, 129).empty()) << "no white piece above rank 2";
    // BLACK is also the background of the screen, so the rectangle must not leave the board, whose
    // last bars end at 170.
    EXPECT_TRUE(pixels_of(BLACK, 10, 50, 170, 170).empty()) << "no black piece below rank 7";
}

TEST_F(StartScreen, TitleAndHelpLines) {
    // The title is size 3: dots of 3 x 3 from its corner at (300, 10), one cell 24 high.
    const Pixels title = pixels_of(DARKGRAY, 200, 0, 639, 40);
    // With no pixels the loop below would check nothing, so the test stops here.
    ASSERT_FALSE(title.empty());
    int left = 639, top = 479, bottom = 0;
    for (auto [x, y] : title) {
        left = std::min(left, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        // Integer division snaps a lit pixel to the corner of its 3 x 3 dot: x = 307 gives 300 + 7
        // / 3 * 3 = 306. That corner must be lit too.
        EXPECT_EQ(pixel_at(static_cast<int16_t>(300 + (x - 300) / 3 * 3),
                           static_cast<int16_t>(10 + (y - 10) / 3 * 3)),
                  DARKGRAY);
    }
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 10);
    EXPECT_LE(bottom, 33);
    // "ZUBRO 0.5": nine cells, the blank sixth one empty.
    EXPECT_TRUE(pixels_of(DARKGRAY, 300 + 5 * 24, 10, 300 + 6 * 24 - 1, 33).empty());
    // The ninth cell, x from 492 to 515, holds the last digit. With the next line finding nothing
    // from 516 on, the title is exactly nine cells long.
    EXPECT_FALSE(pixels_of(DARKGRAY, 300 + 8 * 24, 10, 300 + 9 * 24 - 1, 33).empty());
    EXPECT_TRUE(pixels_of(DARKGRAY, 300 + 9 * 24, 10, 639, 33).empty());

    // Four help lines of 8-pixel text from (250, 42) down; the second command starts at the
    // 24th character, so the 23rd cell is blank.
    for (int k = 0; k < 4; ++k) {
        // The lines start at 42, 50, 58 and 66, so the last one ends at 73. The check after the
        // loop therefore starts at 74, and at x = 181 to keep clear of the dark squares.
        const int y = 42 + 8 * k;
        EXPECT_FALSE(pixels_of(DARKGRAY, 250, y, 257, y + 7).empty()) << "line " << k;
        EXPECT_TRUE(pixels_of(DARKGRAY, 250 + 22 * 8, y, 250 + 23 * 8 - 1, y + 7).empty())
            << "line " << k;
        EXPECT_FALSE(pixels_of(DARKGRAY, 250 + 23 * 8, y, 250 + 24 * 8 - 1, y + 7).empty())
            << "line " << k;
    }
    EXPECT_TRUE(pixels_of(DARKGRAY, 181, 74, 639, 479).empty());
}

// The panel is cleared first: a shorter text leaves nothing of a longer one.
TEST_F(StartScreen, StatusPanelShowsSideAndBalanceAndIsRepaintedWhole) {
    EXPECT_FALSE(pixels_of(LIGHTGRAY, 300, 90, 307, 97).empty());
    EXPECT_FALSE(pixels_of(LIGHTGRAY, 300, 104, 307, 111).empty());

    side = BLACK_SIDE;
    // The balance is read at the current ply, which is 0 here.
    material[0] = -1250;
    show_position();
    // Thirteen characters of 8 pixels end at 300 + 104 = 404, so the last letter occupies 396 to
    // 403. Seeing both last characters proves that the long texts were there before the short ones
    // replace them.
    const int black_end = 300 + 8 * static_cast<int>(std::string("Cerny na tahu").size());
    const int balance_end =
        300 + 8 * static_cast<int>(std::string("Bilance materialu = -1250").size());
    EXPECT_FALSE(pixels_of(LIGHTGRAY, black_end - 8, 90, black_end - 1, 97).empty());
    EXPECT_FALSE(pixels_of(LIGHTGRAY, balance_end - 8, 104, balance_end - 1, 111).empty());

    side = WHITE_SIDE;
    material[0] = 0;
    show_position();
    const int white_end = 300 + 8 * static_cast<int>(std::string("Bily na tahu").size());
    const int zero_end = 300 + 8 * static_cast<int>(std::string("Bilance materialu = 0").size());
    // The white text has twelve characters and ends at 396, just where the last letter of the
    // black one stood. That cell must be BLACK again.
    EXPECT_TRUE(only({BLACK}, white_end, 80, 639, 97));
    EXPECT_TRUE(only({BLACK}, zero_end, 98, 639, 150));
    EXPECT_FALSE(pixels_of(LIGHTGRAY, zero_end - 8, 104, zero_end - 1, 111).empty());

    // The balance is that of the current ply.
    ply = 1;
    // material[0] is still 0, so 35 can only come from the entry of ply 1.
    material[1] = 35;
    show_position();
    EXPECT_EQ(std::string(message_buffer), "Bilance materialu = 35");
    ply = 0;
}

TEST_F(StartScreen, ABlackPieceIsTheWhitePictureInBlackAndNoPieceDrawsNothing) {
    for (int16_t kind = PAWN; kind <= KING; ++kind) {
        draw_board();
        // Column 4 and row 5 count from 1 at the top left, so the picture's corner is (70, 90),
        // the square d4. The rectangle searched is one pixel larger than the 20 x 20 picture, so
        // that a spill to the right or below is noticed.
        draw_piece(4, 5, kind);
        const Pixels white = pixels_of(WHITE, 70, 90, 90, 110);
        draw_board();
        draw_piece(4, 5, static_cast<int16_t>(-kind));
        const Pixels black = pixels_of(BLACK, 70, 90, 90, 110);
        EXPECT_FALSE(white.empty()) << kind;
        EXPECT_EQ(white, black) << kind;
        for (auto [x, y] : white) {
            EXPECT_GE(x, 70);
            EXPECT_LE(x, 89);
            EXPECT_GE(y, 90);
            EXPECT_LE(y, 109);
        }
    }
    draw_board();
    // The board is not redrawn between the codes, so one check at the end catches a mark left by
    // any of them.
    for (int code : {0, 7, -7, int{OFF_BOARD}, -32767, 32767})
        draw_piece(4, 5, static_cast<int16_t>(code));
    EXPECT_TRUE(only({DARKGRAY, LIGHTGRAY}, 70, 90, 90, 110));
}

// draw_board leaves its colours set, and later text or bars that choose none of their own inherit
// them.
TEST_F(StartScreen, AfterTheBoardTextIsBrownAndBarsLightGray) {
    draw_board();
    moveto(300, 300);
    outtext("W");
    bar(400, 400, 401, 401);
    EXPECT_EQ(pixel_at(300, 300), BROWN);
    EXPECT_EQ(pixel_at(400, 400), LIGHTGRAY);
}

TEST(OpenGraphics, WithoutAScreenReportsWaitsForAKeyAndEndsWithOne) {
    // The script's single key answers the wait. The last argument prepares the platform before the
    // body runs, so that opening the screen fails with this reason.
    GameRun run = run_game(
        "k", [] { open_graphics(); }, [](ScriptPlatform& p) { p.fail_open("no window today"); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text_screen, "Graficka chyba: no window today\nStiskni klavesu pro navrat...");
    EXPECT_EQ(run.transcript, "");
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            ASSERT_EQ(pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y)), BLACK)
                << "nothing drawn";
}
