// The shell may include every layer.
#pragma once
#include "position/board_rule.h"
