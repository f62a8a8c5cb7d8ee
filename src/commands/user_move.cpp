// STUB
#include "commands/user_move.h"
int16_t play_user_move(const char*) { return 0; }
