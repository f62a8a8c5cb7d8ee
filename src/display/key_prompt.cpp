// The key reader: Enter or the fourth key ends an entry; keys without a character and the
// editing keys are dropped, and a promotion move may take one more key for the piece.
#include "display/key_prompt.h"

#include "display/console.h"
#include "display/graphics.h"
#include "display/message_area.h"
#include "display/platform.h"
#include "display/texts.h"
#include "position/notation.h"
#include "position/state.h"

namespace {

constexpr int MAX_KEYS = 4;

// Lets the platform know what the next key is for, so that a click on the board is turned into
// keys only where typed keys would make a move.
void tell_platform(Awaiting what) {
    Platform* platform = current_platform();
    if (platform != nullptr) platform->awaiting(what);
}

void echo(char c) {
    const char text[2] = {c, 0};
    outtext(text);
}

// True when the four keys typed name a pawn of the side to move on its seventh rank and a
// square on its last rank: the one case where a fifth key (the promotion piece) is worth
// waiting for.
bool names_promotion(const char* keys) {
    char text[5];
    for (int i = 0; i < 4; ++i) text[i] = upper(keys[i]);
    text[4] = 0;
    const int16_t from = parse_square(text);
    const int16_t to = parse_square(text + 2);
    if (from == 0 || to == 0 || board[from] != PAWN * side) return false;
    if (side == WHITE_SIDE) return row_of(from) == 8 && row_of(to) == 9;
    return row_of(from) == 3 && row_of(to) == 2;
}

// The promotion piece's key in the language spoken (Czech S knight, L bishop, T rook; English
// Q, N, B, R), either case, is echoed and kept; any other key, Enter included, is swallowed and
// the pawn becomes a queen.
void read_promotion_letter(char* buffer) {
    tell_platform(Awaiting::PROMOTION_PIECE);
    const int16_t key = getch();
    tell_platform(Awaiting::OTHER_KEYS);
    if (key == 0) {
        getch(); // the scan code of a key without a character belongs to the same key press
        return;
    }
    const char c = upper(static_cast<char>(key));
    if (promotion_step(language, c) < 0) return;
    echo(static_cast<char>(key));
    buffer[4] = static_cast<char>(key);
    buffer[5] = 0;
}

} // namespace

namespace {

// Enter ends the entry, the fourth character ends it at once; code 0, Backspace, Escape and
// space are dropped without a trace, so a key sent as 0 and a scan code arrives as its scan code.
void read_keys(char* buffer, bool promotion_choice) {
    int count = 0;
    buffer[0] = 0;
    while (count < MAX_KEYS) {
        if (promotion_choice) tell_platform(count == 0 ? Awaiting::MOVE : Awaiting::OTHER_KEYS);
        const int16_t key = getch();
        if (key == KEY_ENTER) break;
        if (key == 0 || key == KEY_BACKSPACE || key == KEY_ESCAPE || key == ' ') continue;
        echo(static_cast<char>(key));
        buffer[count++] = static_cast<char>(key);
        buffer[count] = 0;
    }
    if (!promotion_choice) return;
    tell_platform(Awaiting::OTHER_KEYS);
    if (count == MAX_KEYS && names_promotion(buffer)) read_promotion_letter(buffer);
}

} // namespace

char* prompt_and_read(const char* prompt, char* buffer, bool promotion_choice) {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    moveto(1, message_y);
    setcolor(LIGHTGRAY);
    outtext(prompt);
    setcolor(WHITE);
    read_keys(buffer, promotion_choice);
    new_line();
    for (char* c = buffer; *c != 0; ++c) *c = upper(*c);
    return buffer;
}
