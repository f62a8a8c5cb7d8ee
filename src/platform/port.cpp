// The port of the native build for Linux and of the WebAssembly build for the browser.
#include "platform/port.h"

Text port_credit_line() {
#ifdef __EMSCRIPTEN__
    return Text::PORT_BROWSER;
#else
    return Text::PORT_LINUX;
#endif
}
