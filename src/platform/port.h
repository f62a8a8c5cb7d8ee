// Which port of the game this build is: the banner's credit line names the system it runs on.
#pragma once

#include "display/texts.h"

// The credit line of this build: Linux, Windows, or the browser (the WebAssembly build, under
// node too).
Text port_credit_line();
