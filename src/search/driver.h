// The computer's move: iterative deepening at the root, reports, and the move played.
#pragma once

void computer_move();
void print_pv();
