// A saved game: everything a later start needs to go on exactly where the game was left, as
// one file of bytes. The whole game state (the position, the move list, the settings and what
// the search has learnt, so that the next search is the one the unbroken game would make), the
// message area as it is on the screen, and the record of the game being played.
//
// The bytes: a header of the magic "ZUBROSAV", the format version, the size of the game state,
// the size of what follows and a checksum of it (FNV-1a, 64 bits), all little-endian; then the
// game state, the message area and the record as this build lays them out in memory, and the
// number of games begun. A build whose records differ writes another size, which is refused.
#pragma once
#include <cstddef>
#include <cstdint>

#include "commands/game_moves.h"
#include "display/message_screen.h"
#include "position/state.h"

// What the game record file (--pgn) holds of the run's games, as its writer knows it, so that a
// run going on with the game writes the record on as the unbroken run would: the same round, and
// the game written again in its place rather than a second time. The room holds the text of the
// longest game the record keeps; a longer text is not kept (text_size -1), and the game is then
// appended anew.
constexpr int32_t RECORD_TEXT_ROOM = 65536;
struct RecordFileMark {
    int32_t written_game;  // the game of the record last written, 0 for none
    int32_t written_round; // games written in the run
    int64_t written_at;    // where its text begins in the file, -1 when not known
    int32_t text_size;     // its length, -1 when not kept
    char text[RECORD_TEXT_ROOM];
};

struct SavedGame {
    GameState state;
    MessageScreen screen;
    GameMoves record;
    int32_t games_begun;
    RecordFileMark record_file;
};

constexpr uint32_t SAVE_FORMAT_VERSION = 1;
constexpr size_t SAVE_HEADER_SIZE = 8 + 4 + 4 + 4 + 8;
constexpr size_t SAVE_PAYLOAD_SIZE = sizeof(GameState) + sizeof(MessageScreen) + sizeof(GameMoves) +
                                     sizeof(int32_t) + sizeof(RecordFileMark);
constexpr size_t SAVE_FILE_SIZE = SAVE_HEADER_SIZE + SAVE_PAYLOAD_SIZE;

// Why bytes are no saved game this program can go on with.
enum class SaveProblem {
    NONE,
    NOT_A_SAVE,       // no magic: some other file
    TRUNCATED,        // shorter than its header says
    OTHER_VERSION,    // another version of the format
    OTHER_STATE_SIZE, // a build whose game state has another size
    OTHER_LAYOUT,     // the same state size, but the rest laid out otherwise
    DAMAGED,          // the checksum does not match, or bytes after the end
    NOT_PLAYABLE,     // well formed, but holding a game the program cannot be in
};

// What the header of a refused file said, for the message.
struct SaveHeader {
    uint32_t version;
    uint32_t state_size;
};

// The game as it stands now, and the same put back: the state, the screen's message area (its
// lines told to the transcript again) and the record of the game. The record file's mark is the
// shell's to fill in and put back.
void take_saved_game(SavedGame& out);
void put_back_saved_game(const SavedGame& game);

// The file's bytes of the game into out, SAVE_FILE_SIZE of them.
void encode_saved_game(const SavedGame& game, uint8_t* out);
// The game from the bytes, when they are one; `header` says what the header held.
SaveProblem decode_saved_game(const uint8_t* data, size_t size, SavedGame& out, SaveHeader& header);
