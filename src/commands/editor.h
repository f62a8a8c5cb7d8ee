// The position editor (command PB).
#pragma once
#include <cstdint>

void edit_position();
