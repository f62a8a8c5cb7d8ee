// The thread that turns SIGINT into a Ctrl-Break.
#include "platform/break_watch.h"

#include <csignal>
#include <pthread.h>
#include <thread>

#include "display/graphics.h"

void start_break_watch() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
    std::thread([interrupt] {
        int signal = 0;
        while (sigwait(&interrupt, &signal) != 0) {
        }
        raise_ctrl_break();
    }).detach();
}
