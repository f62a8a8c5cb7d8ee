// The game at a glance, for the page around the screen: the position on the board, the last
// move that stands and the game being played as its record has it, so that the page can list
// the moves, mark the last one, tell the position in words and say when the game is over. The
// text, one item a line:
//   the position in FEN, or an empty line while the game is busy (the board may be mid-search)
//   the last move that stands in coordinates and who made it ("e2e4 player", "c7c5 computer"),
//   or "-" for none
//   the game in PGN as the record file has it (tags, numbered moves, result), empty before the
//   first move
#include <emscripten.h>

#include <string>

#include "commands/game_moves.h"
#include "platform/platform_factories.h"
#include "position/fen.h"
#include "position/notation.h"
#include "shell/pgn_games.h"

namespace {

GameMoves glanced; // too large for the page's stack
std::string glance_text;

std::string last_move_of(const GameMoves& game) {
    if (game.plies == 0 || game.plies > RECORD_PLIES) return "-";
    const SanMove& last = game.moves[game.plies - 1];
    char text[6];
    const char* by = game.made_by[game.plies - 1] == BY_COMPUTER ? " computer" : " player";
    return std::string(coordinate_move(last.from, last.to, 0, text)) + by;
}

} // namespace

extern "C" {

// The length in bytes of the glance; its text is at zubro_glance_text.
EMSCRIPTEN_KEEPALIVE int zubro_glance() {
    glance_text.clear();
    if (page_awaits_move()) {
        char fen[FEN_SIZE];
        glance_text = write_fen(fen);
    }
    copy_game_moves(glanced);
    glance_text += '\n';
    glance_text += last_move_of(glanced);
    glance_text += '\n';
    glance_text += game_pgn_text(glanced, glanced.game);
    return static_cast<int>(glance_text.size());
}

EMSCRIPTEN_KEEPALIVE const char* zubro_glance_text() { return glance_text.c_str(); }
}
