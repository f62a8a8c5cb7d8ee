// The shell may include every layer, the UCI mode's too.
#pragma once
#include "position/board_rule.h"
#include "uci/session.h"
