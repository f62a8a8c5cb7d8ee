// The PGN text of a game, in the export form other programs read: the tags as given, the
// movetext cut into lines between its tokens.
#include "position/pgn.h"

namespace {

constexpr size_t LINE_LENGTH = 79; // the longest movetext line, as PGN asks of its export form

void add_tag(std::string& out, const PgnTag& tag) {
    out += '[';
    out += tag.name;
    out += " \"";
    out += tag.value;
    out += "\"]\n";
}

// A token goes on the line begun when it fits there, else it begins the next one; a token
// longer than a line (a long comment) stands on a line of its own.
void add_token(std::string& out, size_t& line_start, const std::string& token) {
    if (out.size() > line_start) {
        if (out.size() - line_start + 1 + token.size() > LINE_LENGTH) {
            out += '\n';
            line_start = out.size();
        } else {
            out += ' ';
        }
    }
    out += token;
}

} // namespace

std::string pgn_text(const PgnGame& game) {
    std::string out;
    for (const PgnTag& tag : game.tags) add_tag(out, tag);
    out += '\n';
    size_t line_start = out.size();
    const size_t black_first = game.black_first ? 1 : 0;
    for (size_t i = 0; i < game.moves.size(); ++i) {
        const std::string number = std::to_string(1 + (i + black_first) / 2);
        if ((i + black_first) % 2 == 0) {
            add_token(out, line_start, number + ".");
        } else if (i == 0) {
            add_token(out, line_start, number + "...");
        }
        add_token(out, line_start, game.moves[i].text);
    }
    if (!game.comment.empty()) add_token(out, line_start, "{" + game.comment + "}");
    add_token(out, line_start, game.result);
    out += "\n\n";
    return out;
}
