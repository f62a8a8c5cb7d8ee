// STUB
#include "commands/editor.h"
void edit_position() {}
void enter_pieces(int16_t) {}
