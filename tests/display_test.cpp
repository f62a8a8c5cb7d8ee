// The graphics and console operations: bars, text, the transcript of the message area, keys,
// and the scripted platform's key rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "display/console.h"
#include "display/font.h"
#include "display/graphics.h"
#include "display/program_end.h"
#include "platform/platform_factories.h"
#include "support/game_harness.h"

namespace {

// Number of pixels of the colour inside the rectangle (both corners included).
int count_colour(int16_t colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y)) == colour;
    return n;
}

// The smallest rectangle holding every pixel that is not BLACK, as {left, top, right, bottom};
// left > right when there is none.
std::vector<int> drawn_box() {
    std::vector<int> box{SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1};
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (pixel_at(static_cast<int16_t>(x), static_cast<int16_t>(y)) == BLACK) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                   std::max(box[3], y)};
        }
    }
    return box;
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override { reset_game(); }
    void TearDown() override { set_platform(nullptr); }
};

} // namespace

TEST_F(Screen, BarFillsBothCornersAndIsClippedToTheScreen) {
    struct Case {
        int16_t left, top, right, bottom;
        std::vector<int> box; // what ends up filled
    };
    const Case cases[] = {
        {10, 20, 12, 22, {10, 20, 12, 22}},
        {5, 5, 5, 5, {5, 5, 5, 5}},
        {-30, -4, 3, 2, {0, 0, 3, 2}},
        {630, 470, 700, 900, {630, 470, 639, 479}},
        {-1, -1, 640, 480, {0, 0, 639, 479}},
        {700, 10, 800, 20, {SCREEN_WIDTH, SCREEN_HEIGHT, -1, -1}}, // wholly off the screen
    };
    for (const Case& c : cases) {
        cleardevice();
        setfillstyle(SOLID_FILL, YELLOW);
        bar(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(drawn_box(), c.box)
            << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
        const int area =
            c.box[2] < c.box[0] ? 0 : (c.box[2] - c.box[0] + 1) * (c.box[3] - c.box[1] + 1);
        EXPECT_EQ(count_colour(YELLOW, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), area);
    }
}

TEST_F(Screen, ColoursStayInThePaletteAndPixelsOffTheScreenAreIgnored) {
    putpixel(3, 4, 0x7C); // only the low four bits are a colour
    EXPECT_EQ(pixel_at(3, 4), 0x7C & 15);
    putpixel(-1, 0, WHITE);
    putpixel(0, SCREEN_HEIGHT, WHITE);
    putpixel(SCREEN_WIDTH, 5, WHITE);
    EXPECT_EQ(count_colour(WHITE, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), 0);
    EXPECT_EQ(pixel_at(SCREEN_WIDTH, 0), -1);
    EXPECT_EQ(palette_rgb(BLACK), 0x000000u);
    EXPECT_EQ(palette_rgb(RED), 0xAA0000u);
    EXPECT_EQ(palette_rgb(BROWN), 0xAA5500u);
    EXPECT_EQ(palette_rgb(LIGHTGRAY), 0xAAAAAAu);
    EXPECT_EQ(palette_rgb(DARKGRAY), 0x555555u);
    EXPECT_EQ(palette_rgb(YELLOW), 0xFFFF55u);
    EXPECT_EQ(palette_rgb(WHITE), 0xFFFFFFu);
}

// Every printable character stays inside its cell, and at size 3 it is the size-1 picture with
// every dot three pixels square.
TEST_F(Screen, CharactersFillCellsOfEightOrTwentyFourPixels) {
    for (int c = FONT_FIRST_CHAR; c <= FONT_LAST_CHAR; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        cleardevice();
        setcolor(WHITE);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        EXPECT_EQ(textheight(text), 8);
        outtextxy(100, 50, text);
        const std::vector<int> small = drawn_box();
        if (c == ' ') {
            EXPECT_GT(small[0], small[2]) << "a blank draws nothing";
            continue;
        }
        ASSERT_LE(small[0], small[2]) << "nothing drawn for " << text;
        EXPECT_GE(small[0], 100);
        EXPECT_GE(small[1], 50);
        EXPECT_LE(small[2], 107) << text;
        EXPECT_LE(small[3], 57) << text;
        bool dots[8][8];
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                dots[y][x] =
                    pixel_at(static_cast<int16_t>(100 + x), static_cast<int16_t>(50 + y)) == WHITE;

        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
        EXPECT_EQ(textheight(text), 24);
        outtextxy(200, 100, text);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(pixel_at(static_cast<int16_t>(200 + x), static_cast<int16_t>(100 + y)) ==
                              WHITE,
                          dots[y / 3][x / 3])
                    << text << " at " << x << "," << y;
        const std::vector<int> big = drawn_box();
        EXPECT_GE(big[0], 200);
        EXPECT_LE(big[2], 223);
        EXPECT_LE(big[3], 123);
    }
}

TEST_F(Screen, OuttextContinuesWhereTheLastTextEndedAndOuttextxyLeavesThePosition) {
    setcolor(WHITE);
    for (int16_t size : {1, 3}) {
        cleardevice();
        settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
        moveto(4, 10);
        outtext("Ab");
        outtextxy(300, 300, "zz"); // drawn elsewhere, the position stays
        outtext("c");
        outtext("De");
        settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
        outtextxy(4, 100, "AbcDe");
        const int height = 8 * size;
        const int width = 5 * 8 * size;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width + 8 * size; ++x)
                ASSERT_EQ(pixel_at(static_cast<int16_t>(4 + x), static_cast<int16_t>(10 + y)),
                          pixel_at(static_cast<int16_t>(4 + x), static_cast<int16_t>(100 + y)))
                    << "size " << size << " at " << x << "," << y;
        EXPECT_GT(count_colour(WHITE, 4, 10, 4 + width - 1, 10 + height - 1), 0);
    }
}

TEST_F(Screen, TextRunningPastTheRightEdgeIsClipped) {
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    outtextxy(620, 470, "WWWWWW");
    outtextxy(-20, 0, "MM");
    moveto(600, 300);
    for (int i = 0; i < 5000; ++i) outtext("HHHHHHHH"); // the position runs far off the screen
    const std::vector<int> box = drawn_box();
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], SCREEN_WIDTH - 1);
    EXPECT_EQ(box[3], SCREEN_HEIGHT - 1);
}

TEST(Transcript, HoldsTheMessageAreaTextWholeAndEndsLinesOnRequest) {
    GameRun run = run_game("", [] {
        setcolor(WHITE);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
        outtextxy(1, 199, "above the message area");
        moveto(1, 0);
        outtext("title");
        moveto(1, MESSAGE_AREA_TOP);
        outtext("Zadej tah:");
        outtext("e2e4  ");
        transcript_line_end();
        transcript_line_end();
        std::string wide(100, 'x');
        outtextxy(600, 470, wide.c_str());
        transcript_line_end();
        moveto(1, 210);
        outtext("open");
    });
    EXPECT_EQ(run.status, -1);
    EXPECT_EQ(run.transcript, "Zadej tah:e2e4  \n\n" + std::string(100, 'x') + "\nopen");
}

TEST(Getch, SplitsAKeyWithoutACharacterIntoZeroAndItsScanCode) {
    class ExtendedKeys : public ScriptPlatform {
    public:
        ExtendedKeys() : ScriptPlatform("") {}
        int wait_key() override {
            static const int keys[] = {0x100 | 72, 'a', 0x100 | 59, 255, KEY_ESCAPE};
            if (next_key == std::size(keys)) return ScriptPlatform::wait_key();
            return keys[next_key++];
        }
        size_t next_key = 0;
    };
    ExtendedKeys platform;
    std::vector<int16_t> got;
    GameRun run = run_game(platform, [&] {
        for (;;) got.push_back(getch());
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(got, (std::vector<int16_t>{0, 72, 'a', 0, 59, 255, KEY_ESCAPE}));
}

TEST(ScriptKeys, LineFeedIsEnterAndOnlyAnEscapeIsSeenWaiting) {
    std::vector<int> seen;
    GameRun run = run_game("a\n\x1b"
                           "b\r",
                           [&] {
                               seen.push_back(bioskey(1)); // 'a' is next: not seen
                               seen.push_back(getch());
                               seen.push_back(bioskey(1) != 0); // Enter is next: not seen
                               seen.push_back(getch());
                               seen.push_back(bioskey(1) != 0); // the Escape is seen, and stays
                               seen.push_back(bioskey(1) != 0);
                               bioskey(0); // and is taken away
                               seen.push_back(bioskey(1));
                               seen.push_back(getch());
                               seen.push_back(getch());
                               seen.push_back(bioskey(1)); // at the end: nothing waits
                               bioskey(0);                 // taking nothing is harmless
                               seen.push_back(getch());    // never returns
                           });
    EXPECT_EQ(seen, (std::vector<int>{0, 'a', 0, KEY_ENTER, 1, 1, 0, 'b', '\r', 0}));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.text_screen.find("ZUBRO od Kravla"), std::string::npos) << "quit_program ran";
}

TEST(ScriptKeys, TheEndOfTheKeysRunsTheBreakHandler) {
    static int breaks = 0;
    breaks = 0;
    GameRun with_handler = run_game("x", [] {
        ctrlbrk([] {
            ++breaks;
            end_program(7);
        });
        getch();
        getch();
    });
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(with_handler.status, 7);

    GameRun without_handler = run_game("", [] {
        ctrlbrk(nullptr);
        getch();
    });
    EXPECT_EQ(without_handler.status, 0) << "a break with no handler still ends the program";
}

TEST(Initgraph, ReportsThePlatformsReasonAndStartsFromDefaults) {
    std::string message;
    int16_t result = -1;
    int16_t second_result = -1;
    GameRun failed = run_game(
        "",
        [&] {
            int16_t driver = VGA, mode = VGAHI;
            initgraph(&driver, &mode, "");
            result = graphresult();
            second_result = graphresult();
            message = grapherrormsg(result);
        },
        [](ScriptPlatform& p) { p.fail_open("no display here; try --headless"); });
    EXPECT_NE(result, GR_OK);
    EXPECT_EQ(second_result, GR_OK) << "the result is reset once read";
    EXPECT_EQ(message, "no display here; try --headless");
    EXPECT_EQ(failed.status, -1);

    bool opened = false;
    run_game("", [&] {
        setfillstyle(SOLID_FILL, RED);
        bar(0, 0, 639, 479);
        setcolor(YELLOW);
        settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
        moveto(50, 50);
        int16_t driver = VGA, mode = VGAHI;
        initgraph(&driver, &mode, "");
        EXPECT_EQ(graphresult(), GR_OK);
        opened = static_cast<ScriptPlatform*>(current_platform())->is_open;
        outtext("W"); // WHITE, size 1, at (0, 0)
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(drawn_box(), (std::vector<int>{0, 0, 6, 6}));
    EXPECT_EQ(pixel_at(0, 6), WHITE);
}
