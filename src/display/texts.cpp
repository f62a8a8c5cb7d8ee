// The tables of the game's texts: Czech (without diacritics, one message German) as the game has
// always shown them, and English. Each entry names its text, so an entry out of place, a text
// missing from a table, or an English format that would take other numbers than the Czech one
// stops the build.
#include "display/texts.h"

#include <cinttypes>

namespace {

struct TextEntry {
    Text id;
    const char* text;
};

constexpr TextEntry CZECH_TEXTS[] = {
    {Text::HELP_LINE_1, "AN - nova partie       EN - konec programu"},
    {Text::HELP_LINE_2, "PB - zadani pozice     SP - pocitaci hraj!"},
    {Text::HELP_LINE_3, "ZL - mozne tahy        TI - hloubka vypoctu"},
    {Text::HELP_LINE_4, "MZ - 2 hraci           ZU - vraceni tahu"},
    {Text::WHITE_TO_MOVE, "Bily na tahu "},
    {Text::BLACK_TO_MOVE, "Cerny na tahu "},
    {Text::MATERIAL_BALANCE, "Bilance materialu = %d"},
    {Text::BANNER_1, "ZUBRO (Kvintal) SACHOVY PROGRAM od zubro@example.org"},
    {Text::PORT_LINUX, "Port pro Linux: okno SDL2, klavesnice a obrazovka 640 x 480"},
    {Text::PORT_WINDOWS, "Port pro Windows: okno SDL2, klavesnice a obrazovka 640 x 480"},
    {Text::PORT_BROWSER, "Port pro prohlizec: WebAssembly, klavesnice a obrazovka 640 x 480"},
    {Text::BANNER_3, "Puvodni pravidla, vyhodnoceni i hledani tahu beze zmeny"},
    {Text::MOVE_PROMPT, "Zadej tah:"},
    {Text::WRONG_MOVE, "Chybny tah nebo prikaz"},
    {Text::MOVE_PLAYED, " PROVEDEN TAH: "},
    {Text::WHITE_KING_IN_CHECK, "Bily kral na %s v sachu"},
    {Text::BLACK_KING_IN_CHECK, "Cerny kral na %s v sachu"},
    {Text::TWO_PLAYERS_ON, "HRAC - HRAC aktivovano"},
    {Text::TWO_PLAYERS_OFF, "HRAC - HRAC deaktivovano"},
    {Text::ASSESSMENT, "Oceneni pozice: %d"},
    {Text::ITERATION, "HLOUBKA=%d, Alfa-Beta vyhodnoceni=[%d,%d]   "},
    {Text::BEST_MOVE, "Nejlepsi tah: "},
    {Text::VALUE, "Hodnota=%d"},
    {Text::VARIATION, "Podvarianta: "},
    {Text::COMPUTER_PLAYED, "Pocitac zahral: "},
    {Text::MOVE_FIGURES, " Hodnota=%d,Pozic=%" PRId64 ",Cas=%" PRId32 "sek,Pozic/sek=%" PRId64},
    {Text::MATE, "MAT"},
    {Text::MATE_THREATENS, "HROZI MAT NA %d TAH(U)"},
    {Text::MATE_AT_LAST, "GRATULUJI. MAT!"},
    {Text::STALEMATE, "PAT!"},
    {Text::KING_CAPTURABLE, "Mat!"},
    {Text::INTERRUPTED, "Vypocet prerusen!"},
    {Text::POSSIBLE_MOVES, "%d moznych tahu"},
    {Text::KING_CAN_BE_CAPTURED, "Koenig kann geschlagen werden"},
    {Text::NOTHING_TO_TAKE_BACK, "Nemohu nic vratit"},
    {Text::NEW_DEPTH_PROMPT, "Nova hloubka vypoctu: "},
    {Text::DEPTH_SET, "HLOUBKA VYPOCTU = %d"},
    {Text::WRONG_DEPTH, "Spatna hloubka vypoctu!"},
    {Text::POSITION_ENTRY, "Zadani pozice:"},
    {Text::ENTRY_EXAMPLE, "Priklad: Ke1, Dh4, pF7, .e2 (smazat)"},
    {Text::CLEAR_BOARD_PROMPT, "Smazat sachovnici? (A/N)"},
    {Text::WHITE_PIECES, "Bily"},
    {Text::BLACK_PIECES, "Cerny"},
    {Text::NONSENSE, "Blbost"},
    {Text::NO_KING_EACH, "Spatne postaveni, kazda strana musi mit krale"},
    {Text::SIDE_TO_MOVE_PROMPT, "Na tahu (B/C): "},
    {Text::RIGHTS_PROMPT, "Zadat rosadu a EnPassant? (A/N): "},
    {Text::EN_PASSANT_PROMPT, "EnPassant linie: "},
    {Text::BLACK_SHORT_CASTLING_PROMPT, "Muze cerny 0-0? (A,N)  : "},
    {Text::BLACK_LONG_CASTLING_PROMPT, "Muze cerny 0-0-0? (A,N): "},
    {Text::WHITE_SHORT_CASTLING_PROMPT, "Muze bily 0-0? (A,N)    : "},
    {Text::WHITE_LONG_CASTLING_PROMPT, "Muze bily 0-0-0? (A,N)  : "},
    {Text::YES_KEY, "A"},
    {Text::NO_KEY, "N"},
    {Text::WHITE_KEY, "B"},
    {Text::BLACK_KEY, "C"},
    {Text::OVERFLOW_STOP, "CHYBA: PRETECENI!!!"},
    {Text::GRAPHICS_ERROR, "Graficka chyba: %s"},
    {Text::PRESS_A_KEY, "Stiskni klavesu pro navrat..."},
    {Text::FAREWELL, "ZUBRO od Kravla"},
    {Text::PLAYER_NAME, "Hrac"},
};

constexpr TextEntry ENGLISH_TEXTS[] = {
    {Text::HELP_LINE_1, "AN - new game          EN - end the program"},
    {Text::HELP_LINE_2, "PB - set up position   SP - computer, play!"},
    {Text::HELP_LINE_3, "ZL - possible moves    TI - search depth"},
    {Text::HELP_LINE_4, "MZ - 2 players         ZU - take back"},
    {Text::WHITE_TO_MOVE, "White to move "},
    {Text::BLACK_TO_MOVE, "Black to move "},
    {Text::MATERIAL_BALANCE, "Material balance = %d"},
    {Text::BANNER_1, "ZUBRO (Kvintal) CHESS PROGRAM by zubro@example.org"},
    {Text::PORT_LINUX, "Port for Linux: SDL2 window, keyboard and a 640 x 480 screen"},
    {Text::PORT_WINDOWS, "Port for Windows: SDL2 window, keyboard and a 640 x 480 screen"},
    {Text::PORT_BROWSER, "Port for the browser: WebAssembly, keyboard and a 640 x 480 screen"},
    {Text::BANNER_3, "The original rules, evaluation and move search, unchanged"},
    {Text::MOVE_PROMPT, "Your move:"},
    {Text::WRONG_MOVE, "Wrong move or command"},
    {Text::MOVE_PLAYED, " MOVE PLAYED: "},
    {Text::WHITE_KING_IN_CHECK, "White king on %s in check"},
    {Text::BLACK_KING_IN_CHECK, "Black king on %s in check"},
    {Text::TWO_PLAYERS_ON, "PLAYER - PLAYER on"},
    {Text::TWO_PLAYERS_OFF, "PLAYER - PLAYER off"},
    {Text::ASSESSMENT, "Assessment of the position: %d"},
    {Text::ITERATION, "DEPTH=%d, alpha-beta window=[%d,%d]   "},
    {Text::BEST_MOVE, "Best move: "},
    {Text::VALUE, "Value=%d"},
    {Text::VARIATION, "Variation: "},
    {Text::COMPUTER_PLAYED, "Computer played: "},
    {Text::MOVE_FIGURES, " Value=%d,Nodes=%" PRId64 ",Time=%" PRId32 "s,Nodes/s=%" PRId64},
    {Text::MATE, "MATE"},
    {Text::MATE_THREATENS, "MATE THREATENS IN %d MOVE(S)"},
    {Text::MATE_AT_LAST, "CONGRATS. MATE!"},
    {Text::STALEMATE, "DRAW"},
    {Text::KING_CAPTURABLE, "Mate!"},
    {Text::INTERRUPTED, "Search stopped!"},
    {Text::POSSIBLE_MOVES, "%d possible moves"},
    {Text::KING_CAN_BE_CAPTURED, "The king can be captured"},
    {Text::NOTHING_TO_TAKE_BACK, "Nothing to take back"},
    {Text::NEW_DEPTH_PROMPT, "New search depth: "},
    {Text::DEPTH_SET, "SEARCH DEPTH = %d"},
    {Text::WRONG_DEPTH, "Wrong search depth!"},
    {Text::POSITION_ENTRY, "Position entry:"},
    {Text::ENTRY_EXAMPLE, "Example: Ke1, Qh4, pF7, .e2 (clear)"},
    {Text::CLEAR_BOARD_PROMPT, "Clear the board? (Y/N)"},
    {Text::WHITE_PIECES, "White"},
    {Text::BLACK_PIECES, "Black"},
    {Text::NONSENSE, "Nonsense"},
    {Text::NO_KING_EACH, "Bad position, each side must have a king"},
    {Text::SIDE_TO_MOVE_PROMPT, "To move (W/B): "},
    {Text::RIGHTS_PROMPT, "Enter castling and en passant? (Y/N): "},
    {Text::EN_PASSANT_PROMPT, "En passant file: "},
    {Text::BLACK_SHORT_CASTLING_PROMPT, "May Black castle 0-0? (Y,N)  : "},
    {Text::BLACK_LONG_CASTLING_PROMPT, "May Black castle 0-0-0? (Y,N): "},
    {Text::WHITE_SHORT_CASTLING_PROMPT, "May White castle 0-0? (Y,N)  : "},
    {Text::WHITE_LONG_CASTLING_PROMPT, "May White castle 0-0-0? (Y,N): "},
    {Text::YES_KEY, "Y"},
    {Text::NO_KEY, "N"},
    {Text::WHITE_KEY, "W"},
    {Text::BLACK_KEY, "B"},
    {Text::OVERFLOW_STOP, "ERROR: OVERFLOW!!!"},
    {Text::GRAPHICS_ERROR, "Graphics error: %s"},
    {Text::PRESS_A_KEY, "Press a key to return..."},
    {Text::FAREWELL, "ZUBRO by Kravl"},
    {Text::PLAYER_NAME, "Player"},
};

// A table holds every text, each in its own place.
constexpr bool complete(const TextEntry (&table)[TEXT_COUNT]) {
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (static_cast<int>(table[i].id) != i || table[i].text == nullptr) return false;
    return true;
}

// The conversions of a format (%d, %s, %" PRId64 ...) after one another, each from its '%' to
// its letter, compared with those of another: the same numbers fit both.
constexpr const char* next_conversion(const char* s) {
    while (*s != 0 && *s != '%') ++s;
    return s;
}
constexpr bool same_conversions(const char* a, const char* b) {
    for (;;) {
        a = next_conversion(a);
        b = next_conversion(b);
        if (*a == 0 || *b == 0) return *a == *b;
        for (; *a != 0 && (*a < 'a' || *a > 'z' || *a == 'l'); ++a, ++b)
            if (*a != *b) return false;
        if (*a != *b) return false;
        if (*a == 0) return true;
        ++a;
        ++b;
    }
}
constexpr bool formats_agree() {
    for (int i = 0; i < TEXT_COUNT; ++i)
        if (!same_conversions(CZECH_TEXTS[i].text, ENGLISH_TEXTS[i].text)) return false;
    return true;
}

static_assert(complete(CZECH_TEXTS), "every text in Czech, in the order of Text");
static_assert(complete(ENGLISH_TEXTS), "every text in English, in the order of Text");
static_assert(formats_agree(), "each English text takes the numbers its Czech text takes");

constexpr const TextEntry* TABLES[LANGUAGE_COUNT] = {CZECH_TEXTS, ENGLISH_TEXTS};

} // namespace

Language language = Language::CZECH;

const char* text_in(Language l, Text id) {
    return TABLES[language_index(l)][static_cast<int>(id)].text;
}

const char* text_of(Text id) { return text_in(language, id); }
