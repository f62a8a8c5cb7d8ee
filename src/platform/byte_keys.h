// Keys from bytes, one byte a key, as a key script or standard input gives them: a line feed is
// Enter, and so is a carriage return (Enter's own code), while the line feed of a CR LF (the
// line end of Windows) belongs to the carriage return before it, so that such a line ends in
// one Enter, as a line ended by either byte alone does.
#pragma once

#include "display/console.h"

class ByteKeys {
public:
    static constexpr int NO_KEY = -1; // the line feed of a CR LF

    // The key of the next byte of the input, or NO_KEY. Every byte taken goes through here,
    // also one taken for the key-pending test, so that a pair is only ever two bytes in a row.
    int key_of(unsigned char byte) {
        const bool pair_end = byte == '\n' && after_return_;
        after_return_ = byte == '\r';
        if (pair_end) return NO_KEY;
        return byte == '\n' ? KEY_ENTER : byte;
    }

private:
    bool after_return_ = false;
};
