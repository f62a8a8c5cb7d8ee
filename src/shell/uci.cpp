// The engine behind the Universal Chess Interface, on standard input and output.
//
// This thread reads the commands. It answers uci and isready at once, sets up positions, and
// hands each search to a thread of its own, which owns the game state from go until it has
// answered with bestmove; meanwhile the reader touches nothing of the game and can only ask the
// search to stop. A search with a clock has a watch thread beside it that asks the same when the
// time is up. The search is the game's root search (think) with hooks that report in the
// protocol's words; a stop reaches it through search_abort, which the search reads every few
// thousand nodes.
#include "shell/uci.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "position/rules.h"
#include "position/state.h"
#include "position/version.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search.h"
#include "shell/uci_parser.h"

namespace {

using Clock = std::chrono::steady_clock;

// --- output: whole lines, from whichever thread, each flushed at once -------------------------

std::mutex output_mutex;

void send(const std::string& line) {
    std::lock_guard<std::mutex> lock(output_mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- the search in progress -------------------------------------------------------------------

// Set by the reader before the search thread starts, only read while it runs.
SearchPlan plan;
Clock::time_point started;

std::thread search_thread;
std::thread watch_thread; // started and joined by the search thread

std::mutex search_mutex;
std::condition_variable search_changed;
bool think_returned = false; // under search_mutex
bool stop_wanted = false;    // under search_mutex: stop, quit or the clock asked for the end

// A stop that comes before the first iteration has ended waits for it, so that the move
// answered is always one a finished iteration confirmed. Both flags are read and written in
// the same order by both sides, so at least one of them sets search_abort.
std::atomic<bool> stop_asked{false};
std::atomic<bool> first_iteration_done{false};

// Search thread only: reporting state.
bool iteration_beginning = false; // no root move of the current iteration searched yet
int16_t reported_depth = 0;

int64_t elapsed_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
}

void request_stop() {
    {
        std::lock_guard<std::mutex> lock(search_mutex);
        stop_wanted = true;
    }
    stop_asked.store(true);
    if (first_iteration_done.load()) search_abort.store(true);
    search_changed.notify_all();
}

// "info depth 4 score cp 12 nodes 6024 nps 1204800 time 5 pv e7e5 g1f3 ...".
void send_info(int16_t depth, int16_t value, int16_t first_promotion) {
    const int64_t ms = elapsed_ms();
    const int64_t nodes = node_count;
    const std::string pv = pv_text(first_promotion);
    std::string line = "info depth " + std::to_string(depth) + " score " + score_text(value) +
                       " nodes " + std::to_string(nodes) + " nps " +
                       std::to_string(nodes * 1000 / (ms > 0 ? ms : 1)) + " time " +
                       std::to_string(ms);
    if (!pv.empty()) line += " pv " + pv;
    send(line);
    reported_depth = depth;
}

// --- hooks into the root search (search thread) -----------------------------------------------

void on_iteration_start(int16_t, int16_t, int16_t) { iteration_beginning = true; }

void on_root_move(int16_t) { iteration_beginning = false; }

// Polled before every root move: a stop asked for, the node budget spent, or too little time
// left for a new iteration to finish.
bool on_stop_requested() {
    if (search_abort.load()) return true;
    if (!first_iteration_done.load()) return false;
    if (plan.nodes >= 0 && node_count >= plan.nodes) return true;
    return iteration_beginning && plan.soft_ms >= 0 && elapsed_ms() > plan.soft_ms;
}

// An illegal first root move is confirmed as best until a legal one beats it; a client is not
// shown such a line.
void on_new_best(const ThinkInfo& info) {
    if (info.value <= ILLEGAL_ROOT_MOVE) return;
    send_info(info.depth, info.value, move_list[info.index].promotion);
}

void on_iteration_end(const ThinkInfo& info) {
    if (info.depth == 1) {
        first_iteration_done.store(true);
        if (stop_asked.load()) search_abort.store(true);
    }
    send_info(info.depth, info.value, move_list[0].promotion);
}

// --- the search thread ------------------------------------------------------------------------

void watch_clock() {
    std::unique_lock<std::mutex> lock(search_mutex);
    const bool ended =
        search_changed.wait_until(lock, started + std::chrono::milliseconds(plan.hard_ms),
                                  [] { return think_returned || stop_wanted; });
    lock.unlock();
    if (!ended) request_stop();
}

void mark_think_returned() {
    {
        std::lock_guard<std::mutex> lock(search_mutex);
        think_returned = true;
    }
    search_changed.notify_all();
}

// An infinite search answers only after stop, as the protocol asks.
void wait_for_stop_if_infinite() {
    if (!plan.infinite) return;
    std::unique_lock<std::mutex> lock(search_mutex);
    search_changed.wait(lock, [] { return stop_wanted; });
}

void run_search() {
    if (!has_legal_move()) {
        mark_think_returned();
        send(side_to_move_in_check() ? "info depth 0 score mate 0" : "info depth 0 score cp 0");
        wait_for_stop_if_infinite();
        send("bestmove 0000");
        return;
    }
    if (plan.hard_ms >= 0) watch_thread = std::thread(watch_clock);

    ThinkHooks hooks;
    hooks.iteration_start = on_iteration_start;
    hooks.stop_requested = on_stop_requested;
    hooks.root_move = on_root_move;
    hooks.new_best = on_new_best;
    hooks.iteration_end = on_iteration_end;
    const ThinkResult result = think(hooks);

    mark_think_returned();
    if (watch_thread.joinable()) watch_thread.join();
    // Stopped inside an iteration: the line as it stands, with the nodes of the whole search.
    if (result.stopped) send_info(reported_depth, result.value, move_list[0].promotion);
    wait_for_stop_if_infinite();
    send("bestmove " + coordinate_text(move_list[0]));
}

// --- the reader -------------------------------------------------------------------------------

bool searching() { return search_thread.joinable(); }

// Waits for the search to answer. One that waits for stop (infinite) is stopped, as is any
// when `stop` is set.
void finish_search(bool stop) {
    if (!searching()) return;
    if (stop || plan.infinite) request_stop();
    search_thread.join();
}

void start_search(const GoLimits& limits) {
    finish_search(false);
    plan = plan_search(limits, side);
    search_depth = plan.depth;
    search_abort.store(false);
    stop_asked.store(false);
    first_iteration_done.store(false);
    think_returned = false;
    stop_wanted = false;
    reported_depth = 0;
    started = Clock::now();
    search_thread = std::thread(run_search);
}

void identify() {
    send(std::string("id name ") + PROGRAM_TITLE);
    send("id author Kravl");
    send("uciok");
}

void set_position(const PositionCommand& command) {
    finish_search(false);
    std::string problem;
    if (!apply_position(command, problem)) send("info string " + problem);
}

} // namespace

int run_uci() {
    guard_move_list = true; // a session must not end at the move list's overflow
    new_game();
    std::string line;
    while (std::getline(std::cin, line)) {
        const UciCommand command = parse_uci_command(line);
        for (const std::string& problem : command.problems) send("info string " + problem);
        switch (command.kind) {
        case UciCommandKind::Uci:
            identify();
            break;
        case UciCommandKind::IsReady:
            send("readyok");
            break;
        case UciCommandKind::NewGame:
            finish_search(false);
            new_game();
            break;
        case UciCommandKind::Position:
            set_position(command.position);
            break;
        case UciCommandKind::Go:
            start_search(command.go);
            break;
        case UciCommandKind::Stop:
            finish_search(true);
            break;
        case UciCommandKind::Quit:
            finish_search(true);
            return 0;
        case UciCommandKind::PonderHit:
        case UciCommandKind::Ignored:
        case UciCommandKind::Empty:
            break;
        }
    }
    // The input has ended: a search under way still answers.
    finish_search(false);
    return 0;
}
