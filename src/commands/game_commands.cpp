// STUB
#include "commands/game_commands.h"
void list_moves() {}
void take_back() {}
void set_search_depth() {}
