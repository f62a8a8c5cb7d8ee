// The engine behind the Universal Chess Interface, on standard input and output.
//
// Two threads share the work. The reader (the main thread) reads the commands and never waits
// for a search: it answers uci at once, carries out stop, ponderhit and quit at once, and queues
// everything else. The engine thread owns the game state and carries out the queued commands
// one after another in the order they came, so a position or a go sent during a search takes
// effect after it, and an isready is answered once everything before it is done; only during a
// search is it answered at once (the search goes on). A search with a clock has a watch thread
// beside it that stops it when the time is up; a pondering search gets its clock only at the
// ponderhit. A stop reaches the search through search_abort, which the search reads every few
// thousand nodes, so it ends within moments at any depth.
//
// Every go is answered with one bestmove, also one stopped before it began. A stop, quit, the
// end of the input and SIGINT, SIGTERM, SIGHUP or SIGQUIT stop every search sent before them;
// all but the stop then end the session once those searches have answered.
#include "uci/session.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/break_watch.h"
#include "platform/output_file.h"
#include "position/state.h"
#include "position/version.h"
#include "search/search.h"
#include "uci/command.h"
#include "uci/go_search.h"
#include "uci/options.h"
#include "uci/time_plan.h"

namespace {

using Clock = std::chrono::steady_clock;

// --- output: whole lines, from whichever thread, each flushed at once -------------------------

std::mutex output_mutex;

// A client that no longer reads (a closed pipe, a full device) is said once on standard error;
// the session goes on to its end and then ends with status 1.
void send(const std::string& line) {
    std::lock_guard<std::mutex> lock(output_mutex);
    write_standard_output(line + '\n');
}

// --- the session: the queue between the reader and the engine thread --------------------------

// A command for the engine thread; `number` counts the go commands from 1. `problem` is what
// its line did not make sense of: answered when the command's turn comes, so that it follows
// the answers of the commands sent before it. A refused position or setoption is queued as an
// Empty task that only answers.
struct Task {
    UciCommandKind kind = UciCommandKind::Empty;
    PositionCommand position;
    GoLimits go;
    OptionCommand option;
    uint64_t number = 0;
    std::string problem;
};

struct Session {
    std::mutex mutex;
    std::condition_variable changed;
    // All under mutex:
    std::deque<Task> tasks;
    uint64_t gos_sent = 0;          // go commands queued so far
    uint64_t stopped_through = 0;   // every go numbered up to this one is to stop
    uint64_t ponderhit_through = 0; // every go up to this one has had its ponderhit
    uint64_t searching = 0;         // the go being carried out, 0 when none
    bool think_returned = false;    // the current search has come back from its search
    bool engine_finished = false;   // the engine thread has carried out a quit
    // The clock of the current search: begun by the engine thread, moved by a ponderhit.
    PlanClock clock;
};

Session session;

void queue(Task task) {
    {
        std::lock_guard<std::mutex> lock(session.mutex);
        if (task.kind == UciCommandKind::Go) task.number = ++session.gos_sent;
        session.tasks.push_back(std::move(task));
    }
    session.changed.notify_all();
}

// Stops the search under way and every one queued before this moment.
void stop_sent_searches() {
    {
        std::lock_guard<std::mutex> lock(session.mutex);
        session.stopped_through = session.gos_sent;
        if (session.searching != 0 && session.searching <= session.stopped_through)
            search_abort.store(true);
    }
    session.changed.notify_all();
}

// The expected move was played: the pondering search (or the one queued) becomes a normal
// search, its time counted from now.
void ponderhit() {
    {
        std::lock_guard<std::mutex> lock(session.mutex);
        session.ponderhit_through = session.gos_sent;
        if (session.searching != 0 && session.clock.pondering()) session.clock.ponderhit();
    }
    session.changed.notify_all();
}

// readyok at once while a search runs that no stop has ended; otherwise after the commands
// before it, by the engine thread.
void answer_isready() {
    {
        std::lock_guard<std::mutex> lock(session.mutex);
        if (session.searching != 0 && session.searching > session.stopped_through) {
            send("readyok");
            return;
        }
    }
    queue(Task{UciCommandKind::IsReady, {}, {}, {}, 0, {}});
}

// quit, the end of the input or a signal: the searches sent so far answer (at once, being
// stopped), then the program ends. The other threads may still be blocked (the reader in its
// read), so the process ends without running the destructors of what they use.
[[noreturn]] void end_session() {
    stop_sent_searches();
    queue(Task{UciCommandKind::Quit, {}, {}, {}, 0, {}});
    std::unique_lock<std::mutex> lock(session.mutex);
    session.changed.wait(lock, [] { return session.engine_finished; });
    std::lock_guard<std::mutex> output(output_mutex);
    std::fflush(stdout);
    _exit(standard_output_has_failed() ? 1 : 0);
}

// --- the search of one go (engine thread) -----------------------------------------------------

UciOptions options; // engine thread only: set in the order the commands come

bool ended(uint64_t number) { return session.think_returned || session.stopped_through >= number; }

// The clock's watch: stops the search when its time is up, unless it has ended before. While
// the search ponders it has no time limit; the ponderhit starts its clock, the plan's as for a
// go sent then. But a search that pondered is already deep, in an iteration far longer than
// such a go would have begun: it ends at the soft bound, where that go would begin no new one,
// with the answer of a stop (the best move confirmed). Any other runs on to the hard bound.
void watch_clock(uint64_t number, const SearchPlan& plan) {
    std::unique_lock<std::mutex> lock(session.mutex);
    session.changed.wait(lock, [number] { return ended(number) || !session.clock.pondering(); });
    const bool pondered = session.clock.pondered();
    const int64_t bound_ms = pondered && plan.soft_ms >= 0 ? plan.soft_ms : plan.hard_ms;
    const auto deadline = session.clock.start() + std::chrono::milliseconds(bound_ms);
    if (!session.changed.wait_until(lock, deadline, [number] { return ended(number); }))
        search_abort.store(true);
}

// An infinite search answers only after a stop, a pondering one after a ponderhit or a stop,
// as the protocol asks.
void wait_for_answer(uint64_t number, bool infinite) {
    std::unique_lock<std::mutex> lock(session.mutex);
    session.changed.wait(lock, [number, infinite] {
        return session.stopped_through >= number || (!infinite && !session.clock.pondering());
    });
}

void mark_think_returned() {
    {
        std::lock_guard<std::mutex> lock(session.mutex);
        session.think_returned = true;
    }
    session.changed.notify_all();
}

// The search begins: queued isready commands are answered now, as during any search.
void begin_search(const Task& task) {
    std::lock_guard<std::mutex> lock(session.mutex);
    session.searching = task.number;
    session.think_returned = false;
    session.clock.begin(task.go.ponder && session.ponderhit_through < task.number);
    const bool stopped = session.stopped_through >= task.number; // stopped before it began
    search_abort.store(stopped);
    if (stopped) return;
    std::deque<Task>& tasks = session.tasks;
    for (auto it = tasks.begin(); it != tasks.end();) {
        if (it->kind != UciCommandKind::IsReady) {
            ++it;
            continue;
        }
        send("readyok");
        it = tasks.erase(it);
    }
}

void end_search() {
    std::lock_guard<std::mutex> lock(session.mutex);
    session.searching = 0;
    search_abort.store(false);
}

SearchRequest request_of(const GoLimits& go) {
    SearchRequest request;
    request.plan = plan_search(go, side, options.move_overhead);
    request.plan.depth = std::min(request.plan.depth, depth_limit(options));
    request.lines = options.multipv;
    request.searchmoves = go.searchmoves;
    return request;
}

void run_search(const Task& task) {
    const SearchRequest request = request_of(task.go);
    begin_search(task);
    std::thread watch;
    if (request.plan.hard_ms >= 0)
        watch = std::thread(watch_clock, task.number, std::cref(request.plan));
    const SearchAnswer answer = search_position(request, session.clock, send);
    mark_think_returned();
    if (watch.joinable()) watch.join();
    wait_for_answer(task.number, request.plan.infinite);
    send("bestmove " + answer.best + (answer.ponder.empty() ? "" : " ponder " + answer.ponder));
    end_search();
}

void set_position(const PositionCommand& command) {
    std::string problem;
    if (!apply_position(command, problem)) send("info string " + problem);
}

void apply_option(const OptionCommand& command) {
    std::string problem;
    if (!set_option(options, command, problem)) send("info string " + problem);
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
            std::unique_lock<std::mutex> lock(session.mutex);
            session.changed.wait(lock, [] { return !session.tasks.empty(); });
            task = std::move(session.tasks.front());
            session.tasks.pop_front();
        }
        if (!task.problem.empty()) send("info string " + task.problem);
        switch (task.kind) {
        case UciCommandKind::NewGame:
            start_new_game();
            break;
        case UciCommandKind::Position:
            set_position(task.position);
            break;
        case UciCommandKind::SetOption:
            apply_option(task.option);
            break;
        case UciCommandKind::IsReady:
            send("readyok");
            break;
        case UciCommandKind::Go:
            run_search(task);
            break;
        case UciCommandKind::Quit: {
            std::lock_guard<std::mutex> lock(session.mutex);
            session.engine_finished = true;
            session.changed.notify_all();
            return;
        }
        default:
            break;
        }
    }
}

// --- the reader -------------------------------------------------------------------------------

// Standard input's lines, read in large blocks straight from the descriptor: a line of
// megabytes is taken in as fast as it comes, and what follows it is answered at once.
class LineReader {
public:
    // The next line without its line feed; false at the end of the input. A last line without
    // a line feed still counts.
    bool next(std::string& line) {
        for (;;) {
            const size_t end = buffer_.find('\n', scanned_);
            if (end != std::string::npos) {
                line.assign(buffer_, start_, end - start_);
                start_ = scanned_ = end + 1;
                return true;
            }
            scanned_ = buffer_.size();
            if (!read_more()) {
                if (start_ == buffer_.size()) return false;
                line.assign(buffer_, start_, std::string::npos);
                start_ = scanned_ = buffer_.size();
                return true;
            }
        }
    }

private:
    bool read_more() {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        char chunk[1 << 16];
        for (;;) {
            const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, static_cast<size_t>(n));
                return true;
            }
            if (n < 0 && errno == EINTR) continue;
            return false;
        }
    }

    std::string buffer_;
    size_t start_ = 0;   // where the next line begins
    size_t scanned_ = 0; // no line feed before this
};

void identify() {
    send(std::string("id name ") + PROGRAM_TITLE);
    send("id author Kravl");
    for (const std::string& line : option_declarations()) send(line);
    send("uciok");
}

} // namespace

int run_uci() {
    start_break_watch(end_session); // first: the threads below inherit the blocked signals
    guard_move_list = true;         // a session must not end at the move list's overflow
    start_new_game();
    std::thread(engine_thread).detach();
    LineReader input;
    std::string line;
    while (input.next(line)) {
        const UciCommand command = parse_uci_command(line);
        const std::string problem = command.problems.empty() ? "" : command.problems.report();
        switch (command.kind) {
        case UciCommandKind::Uci:
            identify();
            break;
        case UciCommandKind::IsReady:
            answer_isready();
            break;
        case UciCommandKind::NewGame:
        case UciCommandKind::Position:
        case UciCommandKind::Go:
        case UciCommandKind::SetOption:
        case UciCommandKind::Empty:
            if (command.kind == UciCommandKind::Empty && problem.empty()) break;
            queue(Task{command.kind, command.position, command.go, command.option, 0, problem});
            break;
        case UciCommandKind::Stop:
            stop_sent_searches();
            break;
        case UciCommandKind::PonderHit:
            ponderhit();
            break;
        case UciCommandKind::Quit:
            end_session();
        case UciCommandKind::Ignored:
            break;
        }
    }
    end_session(); // the end of the input is a quit
}
