// Moves by mouse and touch: which presses and releases on the picture become the keys of a move,
// and when they do nothing; and what the key reader tells the platform it waits for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/key_prompt.h"
#include "display/texts.h"
#include "platform/board_pointer.h"
#include "platform/platform_factories.h"
#include "position/notation.h"
#include "support/game_harness.h"
#include "support/position_setup.h"

namespace {

// The centre of a square ("e2") in the picture.
struct Point {
    int x, y;
};
Point centre(const char* square) {
    const int16_t at = parse_coordinate_square(square);
    return {square_left(file_of(at)) + BOARD_SQUARE / 2,
            square_top(row_of_rank(rank_of(at))) + BOARD_SQUARE / 2};
}

std::string click(BoardPointer& pointer, const char* square) {
    const Point p = centre(square);
    std::string keys = pointer.press(p.x, p.y);
    keys += pointer.release(p.x, p.y);
    return keys;
}

TEST(BoardSquares, ThePictureOfTheBoardNamesItsSquaresA8AtTheTopLeft) {
    EXPECT_EQ(square_at(10, 10), "a8");
    EXPECT_EQ(square_at(169, 169), "h1");
    EXPECT_EQ(square_at(100, 140), "e2");
    EXPECT_EQ(square_at(29, 10), "a8");
    EXPECT_EQ(square_at(30, 10), "b8");
    for (const Point off : {Point{9, 50}, Point{50, 9}, Point{170, 50}, Point{50, 170},
                            Point{-5, -5}, Point{600, 400}})
        EXPECT_EQ(square_at(off.x, off.y), "") << off.x << ", " << off.y;
    int x = 0, y = 0;
    square_corner("e2", x, y);
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 130);
}

TEST(BoardPointer, TwoClicksOrADragGiveTheMovesFourKeysOnce) {
    BoardPointer pointer;
    pointer.set_awaiting(Awaiting::MOVE);
    EXPECT_EQ(click(pointer, "e2"), "");
    EXPECT_EQ(pointer.marked(), "e2");
    EXPECT_EQ(click(pointer, "e4"), "e2e4");
    EXPECT_EQ(pointer.marked(), "");
    EXPECT_EQ(click(pointer, "d2"), "") << "no second move before the game asks again";
    EXPECT_EQ(pointer.marked(), "");

    pointer.set_awaiting(Awaiting::MOVE);
    const Point from = centre("g1");
    const Point to = centre("f3");
    EXPECT_EQ(pointer.press(from.x, from.y), "");
    EXPECT_EQ(pointer.release(to.x, to.y), "g1f3");
}

TEST(BoardPointer, TheMarkGoesOnASecondPressOffTheBoardOrOnItselfAndWhenThePromptEnds) {
    BoardPointer pointer;
    pointer.set_awaiting(Awaiting::MOVE);
    click(pointer, "e2");
    EXPECT_EQ(pointer.press(600, 400), "");
    EXPECT_EQ(pointer.marked(), "");
    click(pointer, "e2");
    EXPECT_EQ(click(pointer, "e2"), "");
    EXPECT_EQ(pointer.marked(), "");
    click(pointer, "e2");
    const Point p = centre("e2");
    EXPECT_EQ(pointer.press(p.x, p.y), "");
    EXPECT_EQ(pointer.release(300, 300), "") << "a drag off the board";
    click(pointer, "e2");
    pointer.set_awaiting(Awaiting::OTHER_KEYS); // a key was typed
    EXPECT_EQ(pointer.marked(), "");
    EXPECT_EQ(click(pointer, "e4"), "");
    EXPECT_EQ(pointer.marked(), "");
}

TEST(BoardPointer, PressesDoNothingWhileTheGameWaitsForAnythingButAMove) {
    for (const Awaiting what : {Awaiting::OTHER_KEYS, Awaiting::PROMOTION_PIECE}) {
        BoardPointer pointer;
        pointer.set_awaiting(what);
        EXPECT_EQ(click(pointer, "e2"), "");
        EXPECT_EQ(click(pointer, "e4"), "");
        EXPECT_EQ(pointer.marked(), "");
    }
}

// Queen, rook, bishop, knight in a row beside the board, each giving its key in the language
// spoken (the Czech queen has no key of its own: its letter, like any other key, makes a queen).
TEST(BoardPointer, TheChoosersBoxesGiveThePromotionKeyInTheLanguageSpoken) {
    struct Case {
        Language language;
        const char* labels;
        const char* keys;
    };
    for (const Case c :
         {Case{Language::CZECH, "DVSJ", "DTLS"}, Case{Language::ENGLISH, "QRBN", "QRBN"}}) {
        language = c.language;
        for (int i = 0; i < CHOOSER_BOXES; ++i) {
            const ChooserBox box = chooser_box(i);
            EXPECT_EQ(box.label, c.labels[i]) << i;
            BoardPointer pointer;
            pointer.set_awaiting(Awaiting::PROMOTION_PIECE);
            EXPECT_EQ(pointer.press(box.x - 1, box.y + 5), "") << "beside the box";
            EXPECT_EQ(pointer.press(box.x + CHOOSER_BOX, box.y + 5), "") << "between the boxes";
            EXPECT_EQ(pointer.press(box.x + 10, box.y + 10), std::string(1, c.keys[i])) << i;
            EXPECT_EQ(pointer.press(box.x + 10, box.y + 10), "") << "once";
        }
    }
    language = Language::CZECH;
}

// The key reader's side: what the platform is told, in order, for a few entries at the move
// prompt and at another prompt.
class RecordingPlatform : public ScriptPlatform {
public:
    using ScriptPlatform::ScriptPlatform;
    void awaiting(Awaiting what) override { told.push_back(what); }
    std::vector<Awaiting> told;
};

TEST(KeyReader, TellsThePlatformWhenItWaitsForAMoveAndForAPromotionPiece) {
    using A = Awaiting;
    struct Case {
        const char* keys;
        const char* fen; // the position, for a promotion
        bool move_prompt;
        std::vector<Awaiting> told;
    };
    const std::vector<Case> cases = {
        {"e2e4",
         nullptr,
         true,
         {A::MOVE, A::OTHER_KEYS, A::OTHER_KEYS, A::OTHER_KEYS, A::OTHER_KEYS}},
        {"\bZL\r", nullptr, true, {A::MOVE, A::MOVE, A::OTHER_KEYS, A::OTHER_KEYS, A::OTHER_KEYS}},
        {"a7a8s",
         "7k/P7/8/8/8/8/8/4K3 w - - 0 1",
         true,
         {A::MOVE, A::OTHER_KEYS, A::OTHER_KEYS, A::OTHER_KEYS, A::OTHER_KEYS, A::PROMOTION_PIECE,
          A::OTHER_KEYS}},
        {"3\r", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        RecordingPlatform platform(c.keys);
        run_game(platform, [&] {
            if (c.fen != nullptr) load_position(c.fen);
            char buffer[6];
            prompt_and_read("?", buffer, c.move_prompt);
        });
        EXPECT_EQ(platform.told, c.told) << c.keys;
    }
}

} // namespace
