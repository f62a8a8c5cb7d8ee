// The watchdog behind the fuzzers' search budget.
#include "search_budget.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "search/search.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto BUDGET = std::chrono::seconds(2);

std::mutex budget_mutex;
bool running = false; // under budget_mutex
Clock::time_point started;

void watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Test and store share one lock, so a late wake-up cannot raise search_abort after
        // end_search_budget has cleared it.
        std::lock_guard<std::mutex> lock(budget_mutex);
        // Past the budget this repeats about every 20 ms until running goes false.
        if (running && Clock::now() - started > BUDGET) search_abort.store(true);
    }
}

} // namespace

void start_search_budget() {
    // The static's initialiser runs once per process, so later inputs reuse the one detached
    // thread.
    static const bool watching = [] {
        std::thread(watch).detach();
        return true;
    }();
    (void)watching;
    std::lock_guard<std::mutex> lock(budget_mutex);
    search_abort.store(false);
    started = Clock::now();
    running = true;
}

void end_search_budget() {
    std::lock_guard<std::mutex> lock(budget_mutex);
    running = false;
    search_abort.store(false);
}
