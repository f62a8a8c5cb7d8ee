// The saved game's bytes: the header with its checksum, the records as they lie in memory, and
// the check that what is read back describes a game this program can go on with.
#include "commands/saved_game.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr char MAGIC[8] = {'Z', 'U', 'B', 'R', 'O', 'S', 'A', 'V'};
constexpr size_t VERSION_AT = 8;
constexpr size_t STATE_SIZE_AT = 12;
constexpr size_t PAYLOAD_SIZE_AT = 16;
constexpr size_t CHECKSUM_AT = 20;

constexpr size_t STATE_AT = 0;
constexpr size_t SCREEN_AT = STATE_AT + sizeof(GameState);
constexpr size_t RECORD_AT = SCREEN_AT + sizeof(MessageScreen);
constexpr size_t GAMES_BEGUN_AT = RECORD_AT + sizeof(GameMoves);
constexpr size_t RECORD_FILE_AT = GAMES_BEGUN_AT + sizeof(int32_t);

uint64_t fnv1a(const uint8_t* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325;
    for (size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 0x100000001b3;
    }
    return hash;
}

void put_le(uint8_t* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t get_le(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

bool is_square(int16_t sq) { return sq >= 0 && sq < 120; }
bool is_pair(const SquarePair& p) { return is_square(p.from) && is_square(p.to); }

bool board_fits(const GameState& s) {
    for (int sq = 0; sq < 120; ++sq) {
        const bool playing =
            file_of(sq) >= 1 && file_of(sq) <= 8 && row_of(sq) >= 2 && row_of(sq) <= 9;
        if (!playing && s.board[sq] != OFF_BOARD) return false;
        if (playing && (s.board[sq] < -KING || s.board[sq] > KING)) return false;
    }
    return is_square(s.white_king_sq) && s.board[s.white_king_sq] == KING &&
           is_square(s.black_king_sq) && s.board[s.black_king_sq] == -KING;
}

bool move_list_fits(const GameState& s) {
    if (s.move_count < 0 || s.move_count > LAST_RECORD) return false;
    if (s.last_move < 0 || s.last_move > LAST_RECORD) return false;
    if (s.first_move[0] != 0) return false; // the root's moves begin the list
    for (const int16_t first : s.first_move)
        if (first < 0 || first > LAST_RECORD) return false;
    for (const Move& m : s.move_list) {
        if (!is_square(m.from) || !is_square(m.to) || !is_square(m.ep_square)) return false;
        if (m.captured < 0 || m.captured > KING || m.promotion < 0 || m.promotion > QUEEN)
            return false;
        if (m.castling < NO_CASTLING || m.castling > QUEEN_SIDE) return false;
    }
    return true;
}

// Between two commands a game is at its root or one move after it, with its settings in range;
// every square the state names is one of the board's.
bool state_fits(const GameState& s) {
    if (s.side != WHITE_SIDE && s.side != BLACK_SIDE) return false;
    if (s.ply < 0 || s.ply > 1) return false;
    if (s.search_depth < MIN_DEPTH_SETTING || s.search_depth > MAX_DEPTH_SETTING) return false;
    if (s.two_player != 0 && s.two_player != 1) return false;
    for (const int16_t castled : s.has_castled)
        if (castled != 0 && castled != 1) return false;
    for (int p = 0; p <= MAX_PLY; ++p) {
        if (!is_square(s.ep_target[p]) || !is_square(s.last_to[p])) return false;
        for (const SquarePair& k : s.killer_moves[p])
            if (!is_pair(k)) return false;
        for (const SquarePair& v : s.pv_table[p])
            if (!is_pair(v)) return false;
    }
    return board_fits(s) && move_list_fits(s);
}

bool ended(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

// The record's flags are checked as bytes before they are copied into the record's bools.
bool record_bytes_fit(const uint8_t* record) {
    if (record[offsetof(GameMoves, set_up)] > 1) return false;
    for (int i = 0; i < RECORD_PLIES; ++i) {
        const size_t at =
            offsetof(GameMoves, moves) + i * sizeof(SanMove) + offsetof(SanMove, ends_game);
        if (record[at] > 1) return false;
    }
    return true;
}

bool record_fits(const GameMoves& r, int32_t games_begun) {
    if (r.game < 1 || r.game > games_begun || r.plies < 0) return false;
    if (r.first_side != WHITE_SIDE && r.first_side != BLACK_SIDE) return false;
    if (!ended(r.start_fen, sizeof r.start_fen)) return false;
    const int64_t kept = r.plies < RECORD_PLIES ? r.plies : RECORD_PLIES;
    for (int64_t i = 0; i < kept; ++i) {
        if (!ended(r.moves[i].text, sizeof r.moves[i].text)) return false;
        if (!is_square(r.moves[i].from) || !is_square(r.moves[i].to)) return false;
        if (r.made_by[i] != BY_PLAYER && r.made_by[i] != BY_COMPUTER) return false;
    }
    return true;
}

bool record_file_fits(const RecordFileMark& m, int32_t games_begun) {
    return m.written_game >= 0 && m.written_game <= games_begun && m.written_round >= 0 &&
           m.written_at >= -1 && m.text_size >= -1 && m.text_size <= RECORD_TEXT_ROOM;
}

} // namespace

void take_saved_game(SavedGame& out) {
    std::memcpy(&out.state, &state, sizeof state);
    copy_message_screen(out.screen);
    copy_game_moves(out.record);
    out.games_begun = games_begun_in_run();
}

void put_back_saved_game(const SavedGame& game) {
    std::memcpy(&state, &game.state, sizeof state);
    collect_pieces(); // the sets follow from the board, whatever the file said of them
    put_back_game_moves(game.record, game.games_begun);
    put_back_message_screen(game.screen);
}

void encode_saved_game(const SavedGame& game, uint8_t* out) {
    std::memcpy(out, MAGIC, sizeof MAGIC);
    put_le(out + VERSION_AT, SAVE_FORMAT_VERSION, 4);
    put_le(out + STATE_SIZE_AT, sizeof(GameState), 4);
    put_le(out + PAYLOAD_SIZE_AT, SAVE_PAYLOAD_SIZE, 4);
    uint8_t* payload = out + SAVE_HEADER_SIZE;
    std::memcpy(payload + STATE_AT, &game.state, sizeof game.state);
    std::memcpy(payload + SCREEN_AT, &game.screen, sizeof game.screen);
    std::memcpy(payload + RECORD_AT, &game.record, sizeof game.record);
    put_le(payload + GAMES_BEGUN_AT, static_cast<uint32_t>(game.games_begun), 4);
    std::memcpy(payload + RECORD_FILE_AT, &game.record_file, sizeof game.record_file);
    put_le(out + CHECKSUM_AT, fnv1a(payload, SAVE_PAYLOAD_SIZE), 8);
}

// The header first, so that another version or build is named as such, not as damage; the
// checksum before anything of the payload is looked at.
SaveProblem decode_saved_game(const uint8_t* data, size_t size, SavedGame& out,
                              SaveHeader& header) {
    header = {0, 0};
    if (std::memcmp(data, MAGIC, size < sizeof MAGIC ? size : sizeof MAGIC) != 0)
        return SaveProblem::NOT_A_SAVE;
    if (size < SAVE_HEADER_SIZE) return SaveProblem::TRUNCATED;
    header.version = static_cast<uint32_t>(get_le(data + VERSION_AT, 4));
    header.state_size = static_cast<uint32_t>(get_le(data + STATE_SIZE_AT, 4));
    if (header.version != SAVE_FORMAT_VERSION) return SaveProblem::OTHER_VERSION;
    if (header.state_size != sizeof(GameState)) return SaveProblem::OTHER_STATE_SIZE;
    if (get_le(data + PAYLOAD_SIZE_AT, 4) != SAVE_PAYLOAD_SIZE) return SaveProblem::OTHER_LAYOUT;
    if (size < SAVE_FILE_SIZE) return SaveProblem::TRUNCATED;
    if (size > SAVE_FILE_SIZE) return SaveProblem::DAMAGED;
    const uint8_t* payload = data + SAVE_HEADER_SIZE;
    if (fnv1a(payload, SAVE_PAYLOAD_SIZE) != get_le(data + CHECKSUM_AT, 8))
        return SaveProblem::DAMAGED;
    if (!record_bytes_fit(payload + RECORD_AT)) return SaveProblem::NOT_PLAYABLE;
    std::memcpy(&out.state, payload + STATE_AT, sizeof out.state);
    std::memcpy(&out.screen, payload + SCREEN_AT, sizeof out.screen);
    std::memcpy(&out.record, payload + RECORD_AT, sizeof out.record);
    out.games_begun = static_cast<int32_t>(get_le(payload + GAMES_BEGUN_AT, 4));
    std::memcpy(&out.record_file, payload + RECORD_FILE_AT, sizeof out.record_file);
    if (!state_fits(out.state) || !message_screen_fits(out.screen) ||
        !record_fits(out.record, out.games_begun) ||
        !record_file_fits(out.record_file, out.games_begun))
        return SaveProblem::NOT_PLAYABLE;
    return SaveProblem::NONE;
}
