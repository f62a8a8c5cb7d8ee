// The user's move typed at the prompt.
#pragma once
#include <cstdint>

int16_t play_user_move(const char* text);
