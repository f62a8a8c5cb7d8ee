// The languages the game speaks: Czech, as it always has, and English on request. The texts of
// each live in the display layer, the piece letters of each with the notation.
#pragma once
#include <cstdint>

enum class Language : uint8_t { CZECH, ENGLISH };
constexpr int LANGUAGE_COUNT = 2;

constexpr int language_index(Language l) { return static_cast<int>(l); }
