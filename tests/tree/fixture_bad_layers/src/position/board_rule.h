// A ground file that reaches up to the shell: the check must refuse it.
#pragma once
#include "shell/startup.h"
