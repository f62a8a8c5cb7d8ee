// STUB
#include "search/driver.h"
void computer_move() {}
void print_pv() {}
