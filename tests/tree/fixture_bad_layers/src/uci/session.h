// The UCI mode reaching up to the shell, which sits above it: the check must refuse it.
#pragma once
#include "shell/startup.h"
