// The commands ZL (list moves), ZU (take back) and TI (search depth).
#pragma once

void list_moves();
void take_back();
void set_search_depth();
