// Every text the game shows, named once and kept in one table per language: the help lines, the
// status panel, the banner and each prompt, report and answer of the message area, the text
// screen's graphics error and farewell. The game speaks Czech unless told otherwise.
#pragma once
#include <cstdint>

#include "position/language.h"

enum class Text : uint8_t {
    // the four help lines under the title, two commands each
    HELP_LINE_1,
    HELP_LINE_2,
    HELP_LINE_3,
    HELP_LINE_4,
    // the status panel
    WHITE_TO_MOVE,
    BLACK_TO_MOVE,
    MATERIAL_BALANCE, // %d
    // the banner at the start
    BANNER_1,
    PORT_LINUX, // the second line names the platform the game runs on
    PORT_WINDOWS,
    PORT_BROWSER,
    BANNER_3,
    // the command loop and the user's move
    MOVE_PROMPT,
    WRONG_MOVE,
    MOVE_PLAYED,
    WHITE_KING_IN_CHECK, // %s the king's square
    BLACK_KING_IN_CHECK, // %s
    TWO_PLAYERS_ON,
    TWO_PLAYERS_OFF,
    ASSESSMENT, // %d
    // the computer's search and move
    ITERATION, // %d depth, %d %d the window; the root moves follow
    BEST_MOVE,
    VALUE, // %d
    VARIATION,
    COMPUTER_PLAYED,
    MOVE_FIGURES, // %d value, then positions, seconds and positions a second (64, 32, 64 bits)
    MATE,
    MATE_THREATENS,  // %d moves
    MATE_AT_LAST,    // the computer has no move and is in check
    STALEMATE,       // the computer has no move and is not in check
    KING_CAPTURABLE, // the side to move could take the king
    INTERRUPTED,
    // ZL, ZU, TI
    POSSIBLE_MOVES, // %d
    KING_CAN_BE_CAPTURED,
    NOTHING_TO_TAKE_BACK,
    NEW_DEPTH_PROMPT,
    DEPTH_SET, // %d
    WRONG_DEPTH,
    // the position editor
    POSITION_ENTRY,
    ENTRY_EXAMPLE,
    CLEAR_BOARD_PROMPT,
    WHITE_PIECES,
    BLACK_PIECES,
    NONSENSE,
    NO_KING_EACH,
    SIDE_TO_MOVE_PROMPT,
    RIGHTS_PROMPT,
    EN_PASSANT_PROMPT,
    BLACK_SHORT_CASTLING_PROMPT,
    BLACK_LONG_CASTLING_PROMPT,
    WHITE_SHORT_CASTLING_PROMPT,
    WHITE_LONG_CASTLING_PROMPT,
    // the one-letter answers the editor's questions take
    YES_KEY,
    NO_KEY,
    WHITE_KEY,
    BLACK_KEY,
    // the end of the game at a full move list
    OVERFLOW_STOP,
    // the text screen
    GRAPHICS_ERROR, // %s why
    PRESS_A_KEY,
    FAREWELL,
    // the name the game record gives a person at the keyboard
    PLAYER_NAME,
};
constexpr int TEXT_COUNT = static_cast<int>(Text::PLAYER_NAME) + 1;

extern Language language; // what the game speaks: CZECH unless the user asks for ENGLISH

// The text in the language the game speaks.
const char* text_of(Text id);
// The text in a given language.
const char* text_in(Language l, Text id);
