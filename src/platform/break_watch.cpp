// The thread that turns SIGINT, SIGTERM, SIGHUP and SIGQUIT into a Ctrl-Break.
#include "platform/break_watch.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "display/graphics.h"
#include "display/program_end.h"

void start_break_watch(void (*on_break)()) {
    sigset_t breaks;
    sigemptyset(&breaks);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&breaks, signal);
    pthread_sigmask(SIG_BLOCK, &breaks, nullptr);
    std::thread([breaks, on_break] {
        int signal = 0;
        while (sigwait(&breaks, &signal) != 0) {
        }
        if (on_break != nullptr) on_break();
        raise_ctrl_break();
    }).detach();
}

void request_break() { kill(getpid(), SIGINT); }
