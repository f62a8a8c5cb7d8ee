// STUB
#include "shell/uci.h"
int run_uci() { return 0; }
