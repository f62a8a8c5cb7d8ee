// The page's copy of the game record: the page starts the program with a game record file
// (--pgn) of its own in the browser's memory, and asks for its text when the player wants the
// record. The game being played is written first, as a game left is, so the text holds every
// game of the session up to the move on the board, from the one writer of the record file. And
// the word that the game has been kept again (--resume, a file in the same memory), so that the
// page stores both files.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "shell/pgn_games.h"
#include "shell/resume_file.h"

namespace {

std::string record_text;

void read_record_file() {
    record_text.clear();
    if (pgn_file_path().empty()) return;
    FILE* file = std::fopen(pgn_file_path().c_str(), "rb");
    if (file == nullptr) return;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) record_text.append(chunk, n);
    std::fclose(file);
}

} // namespace

extern "C" {

// The length in bytes of the session's game record, in PGN; its text is at zubro_record_text.
EMSCRIPTEN_KEEPALIVE int zubro_game_record() {
    save_game();
    read_record_file();
    return static_cast<int>(record_text.size());
}

EMSCRIPTEN_KEEPALIVE const char* zubro_record_text() { return record_text.c_str(); }

// How many times the game has been kept in its file; a new count is a new file to store.
EMSCRIPTEN_KEEPALIVE int zubro_games_kept() { return games_kept(); }

// The length of the reason the saved game was refused at the start (0: it was not), and the
// reason itself: the program has then ended, and the page sets the stored game aside.
EMSCRIPTEN_KEEPALIVE int zubro_refused_save() {
    return static_cast<int>(resume_refused_why().size());
}
EMSCRIPTEN_KEEPALIVE const char* zubro_refused_text() { return resume_refused_why().c_str(); }
}
