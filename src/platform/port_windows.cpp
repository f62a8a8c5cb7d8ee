// The port of the Windows build.
#include "platform/port.h"

Text port_credit_line() { return Text::PORT_WINDOWS; }
