// Moves by mouse or touch: a press on a square of the board and a press on another (or a drag
// from one to the other) become the four keys of that move, as if typed, while the game waits
// for the first key of an entry at the move prompt. Points are in the 640 x 480 picture. The
// square chosen first is marked by the platform outside the picture (never in the framebuffer).
// One instance per platform, used by one thread.
#pragma once

#include <atomic>
#include <string>

#include "display/board_geometry.h"
#include "display/platform.h"

// The promotion chooser, over the picture beside the board while the game waits for the piece:
// a box for each of queen, rook, bishop and knight, in a row.
constexpr int CHOOSER_LEFT = 190;
constexpr int CHOOSER_TOP = 110;
constexpr int CHOOSER_BOX = 20;
constexpr int CHOOSER_STEP = 24; // from one box to the next
constexpr int CHOOSER_BOXES = 4;

struct ChooserBox {
    int x, y;   // the top left corner in the picture
    char label; // the piece's letter in the language spoken
    char key;   // the key that chooses it
};
// The chooser's boxes in the language the game speaks.
ChooserBox chooser_box(int index);

// The square at a point of the picture as its two keys ("e2"); empty off the board.
std::string square_at(int x, int y);
// The top left corner of a square named as square_at names it.
void square_corner(const std::string& square, int& x, int& y);

class BoardPointer {
public:
    // What the game waits for now; a mark left from before goes once it no longer waits for
    // a move.
    void set_awaiting(Awaiting what);
    Awaiting awaiting() const { return awaiting_; }

    // A press and its release at a point of the picture; each gives the keys to hand the game
    // (empty for none): a move's four, or a promotion piece's one from the chooser.
    std::string press(int x, int y);
    std::string release(int x, int y);

    // The square marked, empty when none.
    const std::string& marked() const { return marked_; }

private:
    std::string move_to(const std::string& square);

    Awaiting awaiting_ = Awaiting::OTHER_KEYS;
    std::string marked_;
    bool marked_by_this_press_ = false; // a release elsewhere then is a drag
};

// What the game waits for, told on the game's thread and followed by the one thread that owns
// the board pointer. Each change counts, so that the follower never takes an old MOVE for a new
// one.
class AwaitingHandoff {
public:
    void tell(Awaiting what) {
        what_.store(static_cast<int>(what));
        changes_.fetch_add(1);
    }

    // Hands the pointer a change it has not seen yet; false when there was none.
    bool follow(BoardPointer& pointer) {
        const unsigned changes = changes_.load();
        if (changes == seen_) return false;
        seen_ = changes;
        pointer.set_awaiting(static_cast<Awaiting>(what_.load()));
        return true;
    }

private:
    std::atomic<int> what_{static_cast<int>(Awaiting::OTHER_KEYS)};
    std::atomic<unsigned> changes_{0};
    unsigned seen_ = 0; // only the follower's thread touches it
};
