// STUB
#include "position/fen.h"
bool load_fen(const std::string&, std::string& error) { error = "not built"; return false; }
