// The engine behind the Universal Chess Interface, on standard input and output.
//
// Two threads share the work. The reader (the main thread) reads the commands and never waits
// for a search: it answers uci and isready at once, carries out stop and quit at once, and
// queues everything that sets up a position or starts a search. The engine thread owns the
// game state and carries out the queued commands one after another in the order they came, so
// a position or a go sent during a search takes effect after it. A search with a clock has a
// watch thread beside it that stops it when the time is up. The search is the game's root
// search (think) with hooks that report in the protocol's words; a stop reaches it through
// search_abort, which the search reads every few thousand nodes, so it ends within moments at
// any depth.
//
// Every go is answered with one bestmove, also one stopped before it began. A stop, quit, the
// end of the input and SIGINT, SIGTERM or SIGHUP stop every search sent before them; the last
// three then end the session once those searches have answered.
#include "shell/uci.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/break_watch.h"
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

// --- the queue between the reader and the engine thread ---------------------------------------

// A command for the engine thread; `number` counts the go commands from 1.
struct Task {
    UciCommandKind kind = UciCommandKind::Empty;
    PositionCommand position;
    GoLimits go;
    uint64_t number = 0;
};

std::mutex session_mutex;
std::condition_variable session_changed;
// All under session_mutex:
std::deque<Task> tasks;
uint64_t gos_sent = 0;        // go commands queued so far
uint64_t stopped_through = 0; // every go numbered up to this one is to stop
uint64_t searching = 0;       // the go being carried out, 0 when none
bool think_returned = false;  // the current search has come back from think
bool engine_finished = false; // the engine thread has carried out a quit

void queue(Task task) {
    {
        std::lock_guard<std::mutex> lock(session_mutex);
        if (task.kind == UciCommandKind::Go) task.number = ++gos_sent;
        tasks.push_back(std::move(task));
    }
    session_changed.notify_all();
}

// Stops the search under way and every one queued before this moment.
void stop_sent_searches() {
    {
        std::lock_guard<std::mutex> lock(session_mutex);
        stopped_through = gos_sent;
        if (searching != 0 && searching <= stopped_through) search_abort.store(true);
    }
    session_changed.notify_all();
}

// quit, the end of the input or a signal: the searches sent so far answer (at once, being
// stopped), then the program ends. The other threads may still be blocked (the reader in its
// read), so the process ends without running the destructors of what they use.
[[noreturn]] void end_session() {
    stop_sent_searches();
    queue(Task{UciCommandKind::Quit, {}, {}, 0});
    std::unique_lock<std::mutex> lock(session_mutex);
    session_changed.wait(lock, [] { return engine_finished; });
    std::lock_guard<std::mutex> output(output_mutex);
    std::fflush(stdout);
    _exit(0);
}

// --- the search in progress (engine thread) ---------------------------------------------------

SearchPlan plan;
Clock::time_point started;
bool first_iteration_done = false;
bool iteration_beginning = false; // no root move of the current iteration searched yet
int16_t reported_depth = 0;

int64_t elapsed_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
}

// "info depth 4 score cp 12 nodes 6024 nps 1204800 time 5 pv e7e5 g1f3 ...". Without a depth
// (0) the line has no depth and no score: the move was not confirmed by the search.
void send_info(int16_t depth, int16_t value, const std::string& pv) {
    const int64_t ms = elapsed_ms();
    const int64_t nodes = node_count;
    std::string line = "info";
    if (depth > 0) line += " depth " + std::to_string(depth) + " score " + score_text(value);
    line += " nodes " + std::to_string(nodes) + " nps " +
            std::to_string(nodes * 1000 / (ms > 0 ? ms : 1)) + " time " + std::to_string(ms);
    if (!pv.empty()) line += " pv " + pv;
    send(line);
    if (depth > 0) reported_depth = depth;
}

// --- hooks into the root search ---------------------------------------------------------------

void on_iteration_start(int16_t, int16_t, int16_t) { iteration_beginning = true; }

void on_root_move(int16_t) { iteration_beginning = false; }

// Polled before every root move: a stop, or, once an iteration has confirmed a move, the node
// budget spent or too little time left for a new iteration to finish.
bool on_stop_requested() {
    if (search_abort.load()) return true;
    if (!first_iteration_done) return false;
    if (plan.nodes >= 0 && node_count >= plan.nodes) return true;
    return iteration_beginning && plan.soft_ms >= 0 && elapsed_ms() > plan.soft_ms;
}

// An illegal first root move is confirmed as best until a legal one beats it; a client is not
// shown such a line.
void on_new_best(const ThinkInfo& info) {
    if (info.value <= ILLEGAL_ROOT_MOVE) return;
    send_info(info.depth, info.value, pv_text(move_list[info.index].promotion));
}

void on_iteration_end(const ThinkInfo& info) {
    first_iteration_done = true;
    send_info(info.depth, info.value, pv_text(move_list[0].promotion));
}

// --- the answer -------------------------------------------------------------------------------

// The move answered when the search was stopped before it confirmed a legal one: a root move
// that had already beaten the confirmed one on the null window, else the first legal root move.
int16_t unconfirmed_answer(const ThinkResult& result) {
    if (result.challenger >= 0 && is_legal_move(result.challenger)) return result.challenger;
    for (int16_t i = 0; i < first_move[1]; ++i)
        if (is_legal_move(i)) return i;
    return 0; // not reached: the search is begun only with a legal move
}

// The clock's watch: stops the search when its time is up, unless it has ended before.
void watch_clock(uint64_t number) {
    std::unique_lock<std::mutex> lock(session_mutex);
    const bool ended = session_changed.wait_until(
        lock, started + std::chrono::milliseconds(plan.hard_ms),
        [number] { return think_returned || stopped_through >= number; });
    if (!ended) search_abort.store(true);
}

// An infinite search answers only after a stop, as the protocol asks.
void wait_for_stop_if_infinite(uint64_t number) {
    if (!plan.infinite) return;
    std::unique_lock<std::mutex> lock(session_mutex);
    session_changed.wait(lock, [number] { return stopped_through >= number; });
}

void mark_think_returned() {
    {
        std::lock_guard<std::mutex> lock(session_mutex);
        think_returned = true;
    }
    session_changed.notify_all();
}

void begin_search(const Task& task) {
    plan = plan_search(task.go, side);
    search_depth = plan.depth;
    search_node_limit = plan.nodes >= 0 ? plan.nodes : INT64_MAX;
    first_iteration_done = false;
    reported_depth = 0;
    started = Clock::now();
    std::lock_guard<std::mutex> lock(session_mutex);
    searching = task.number;
    think_returned = false;
    search_abort.store(stopped_through >= task.number); // stopped before it began
}

void end_search() {
    std::lock_guard<std::mutex> lock(session_mutex);
    searching = 0;
    search_abort.store(false);
}

void run_search(const Task& task) {
    begin_search(task);
    if (!has_legal_move()) {
        mark_think_returned();
        send(side_to_move_in_check() ? "info depth 0 score mate 0" : "info depth 0 score cp 0");
        wait_for_stop_if_infinite(task.number);
        send("bestmove 0000");
        end_search();
        return;
    }
    std::thread watch;
    if (plan.hard_ms >= 0) watch = std::thread(watch_clock, task.number);

    ThinkHooks hooks;
    hooks.iteration_start = on_iteration_start;
    hooks.stop_requested = on_stop_requested;
    hooks.root_move = on_root_move;
    hooks.new_best = on_new_best;
    hooks.iteration_end = on_iteration_end;
    const ThinkResult result = think(hooks);

    mark_think_returned();
    if (watch.joinable()) watch.join();
    const bool confirmed = result.has_best && result.value > ILLEGAL_ROOT_MOVE;
    const Move& move = move_list[confirmed ? 0 : unconfirmed_answer(result)];
    if (!confirmed) {
        send_info(0, 0, coordinate_text(move));
    } else if (result.stopped) {
        // Stopped inside an iteration: the line as it stands, with the nodes of the whole search.
        send_info(reported_depth, result.value, pv_text(move.promotion));
    }
    wait_for_stop_if_infinite(task.number);
    send("bestmove " + coordinate_text(move));
    end_search();
}

void set_position(const PositionCommand& command) {
    std::string problem;
    if (!apply_position(command, problem)) send("info string " + problem);
}

// As at the program's start: no trace of earlier searches, so the next one is that of a fresh
// session.
void start_new_game() {
    forget_searches();
    new_game();
}

void engine_thread() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(session_mutex);
            session_changed.wait(lock, [] { return !tasks.empty(); });
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        switch (task.kind) {
        case UciCommandKind::NewGame:
            start_new_game();
            break;
        case UciCommandKind::Position:
            set_position(task.position);
            break;
        case UciCommandKind::Go:
            run_search(task);
            break;
        case UciCommandKind::Quit: {
            std::lock_guard<std::mutex> lock(session_mutex);
            engine_finished = true;
            session_changed.notify_all();
            return;
        }
        default:
            break;
        }
    }
}

// --- the reader -------------------------------------------------------------------------------

void identify() {
    send(std::string("id name ") + PROGRAM_TITLE);
    send("id author Kravl");
    send("uciok");
}

} // namespace

int run_uci() {
    start_break_watch(end_session); // first: the threads below inherit the blocked signals
    guard_move_list = true;         // a session must not end at the move list's overflow
    start_new_game();
    std::thread(engine_thread).detach();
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
        case UciCommandKind::Position:
        case UciCommandKind::Go:
            queue(Task{command.kind, command.position, command.go, 0});
            break;
        case UciCommandKind::Stop:
            stop_sent_searches();
            break;
        case UciCommandKind::Quit:
            end_session();
        case UciCommandKind::PonderHit:
        case UciCommandKind::Ignored:
        case UciCommandKind::Empty:
            break;
        }
    }
    end_session(); // the end of the input is a quit
}
