// The thread that turns the console's Ctrl-C and Ctrl-Break, and its closing, a logoff or a
// shutdown, into a Ctrl-Break.
#include "platform/break_watch.h"

#include <thread>
#include <windows.h>

#include "display/graphics.h"
#include "display/program_end.h"

namespace {

HANDLE break_asked = nullptr; // an event that stays set once a break is asked for

// Windows runs this on a thread of its own. After a closed console, a logoff or a shutdown the
// process ends as soon as it returns: it waits for the break watch to end the program first.
BOOL WINAPI on_console_event(DWORD event) {
    SetEvent(break_asked);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void start_break_watch(void (*on_break)()) {
    break_asked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    std::thread([on_break] {
        WaitForSingleObject(break_asked, INFINITE);
        if (on_break != nullptr) on_break();
        raise_ctrl_break();
    }).detach();
}

void request_break() {
    if (break_asked != nullptr) SetEvent(break_asked);
}
