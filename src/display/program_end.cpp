// The Ctrl-Break registry and the end of the program.
#include "display/program_end.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "display/platform.h"

namespace {

std::atomic<void (*)()> break_handler{nullptr}; // read by the break-watch thread

// The thread that has begun to end the program.
std::atomic<std::thread::id> ending_thread{};

} // namespace

void claim_ending() {
    std::thread::id none{};
    const std::thread::id me = std::this_thread::get_id();
    if (ending_thread.compare_exchange_strong(none, me) || none == me) return;
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void forget_ending() { ending_thread = std::thread::id{}; }

void ctrlbrk(void (*handler)()) { break_handler = handler; }

void raise_ctrl_break() {
    claim_ending();
    void (*handler)() = break_handler;
    if (handler != nullptr) handler();
    end_program(0); // a handler that returns still ends the program, as a break must
}

void end_program(int status) {
    claim_ending();
    if (Platform* const platform = current_platform(); platform != nullptr) platform->end(status);
    std::fflush(stdout);
    std::exit(status);
}
