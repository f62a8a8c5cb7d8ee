// The moves of searchmoves as numbers, and the list of those that are not legal, cut short.
#include "uci/search_moves.h"

#include <optional>

#include "uci/line_problems.h"

namespace {

constexpr std::string_view PROMOTIONS = "qrbn";

// The number of a move written as the legal moves are ("e2e4", "e7e8q"); none for any other
// word, which then is no move of any position.
std::optional<uint16_t> move_number(std::string_view word) {
    if (word.size() != 4 && word.size() != 5) return std::nullopt;
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(word[0]) || !rank(word[1]) || !file(word[2]) || !rank(word[3])) return std::nullopt;
    size_t promotion = 0;
    if (word.size() == 5) {
        const size_t at = PROMOTIONS.find(word[4]);
        if (at == std::string_view::npos) return std::nullopt;
        promotion = at + 1;
    }
    const size_t from = static_cast<size_t>((word[0] - 'a') * 8 + (word[1] - '1'));
    const size_t to = static_cast<size_t>((word[2] - 'a') * 8 + (word[3] - '1'));
    return static_cast<uint16_t>((from * 64 + to) * (PROMOTIONS.size() + 1) + promotion);
}

// Adds a quoted name to a list, while the list has room.
void list_name(std::string& list, std::string_view name) {
    if (list.size() > QUOTED_LENGTH) return;
    if (!list.empty()) list += ", ";
    list += "'" + std::string(name) + "'";
}

} // namespace

void NamedMoves::add(std::string_view word) {
    ++words_;
    const std::optional<uint16_t> number = move_number(word);
    if (number) {
        if (seen_.test(*number)) return;
        seen_.set(*number);
        named_.push_back(*number);
        return;
    }
    ++no_move_count_;
    if (no_move_text_ > QUOTED_LENGTH) return;
    no_moves_.emplace_back(word.substr(0, QUOTED_LENGTH + 1));
    no_move_text_ += no_moves_.back().size();
}

std::vector<size_t> NamedMoves::pick(const std::vector<std::string>& legal, std::string& not_legal,
                                     size_t& not_legal_count) const {
    constexpr int32_t NONE = -1;
    std::vector<int32_t> legal_of(MOVE_NUMBERS, NONE); // each move's index in `legal`
    for (size_t i = 0; i < legal.size(); ++i)
        if (const std::optional<uint16_t> number = move_number(legal[i]))
            legal_of[*number] = static_cast<int32_t>(i);
    std::vector<size_t> picked;
    std::string list;
    not_legal_count = no_move_count_;
    for (uint16_t number : named_) {
        if (legal_of[number] != NONE) {
            picked.push_back(static_cast<size_t>(legal_of[number]));
            continue;
        }
        ++not_legal_count;
        char name[6] = {};
        const size_t from = number / (PROMOTIONS.size() + 1) / 64;
        const size_t to = number / (PROMOTIONS.size() + 1) % 64;
        const size_t promotion = number % (PROMOTIONS.size() + 1);
        name[0] = static_cast<char>('a' + from / 8);
        name[1] = static_cast<char>('1' + from % 8);
        name[2] = static_cast<char>('a' + to / 8);
        name[3] = static_cast<char>('1' + to % 8);
        if (promotion != 0) name[4] = PROMOTIONS[promotion - 1];
        list_name(list, name);
    }
    for (const std::string& word : no_moves_) list_name(list, word);
    not_legal = list.size() <= QUOTED_LENGTH ? list : list.substr(0, QUOTED_LENGTH) + "...";
    return picked;
}
