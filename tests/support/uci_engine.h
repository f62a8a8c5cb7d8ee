// The program in UCI mode as a client sees it, on two pipes: lines written to it, lines read
// back with a deadline, the time each line came, and the way the program ended.
//
//   UciEngine engine;
//   engine.send("go movetime 100");
//   std::vector<std::string> lines = engine.until("bestmove");
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class UciEngine {
public:
    using Clock = std::chrono::steady_clock;

    // Starts program (by default the zubro of this build) with --uci.
    explicit UciEngine(const std::string& program = ZUBRO_BINARY);
    ~UciEngine(); // closes the input and waits for the end, killing a program that stays
    UciEngine(const UciEngine&) = delete;
    UciEngine& operator=(const UciEngine&) = delete;

    bool started() const { return pid_ > 0; }

    // Writes the line and its line feed; false when the program does not take it.
    bool send(const std::string& line);
    void close_input();
    // Sends the program a signal.
    void signal(int number);
    // The most memory the program has held so far (its peak resident size), in kB; 0 when that
    // cannot be told.
    long peak_memory_kb() const;

    // The next line, or nothing when none is complete within timeout_ms or the output ended.
    std::optional<std::string> line(int timeout_ms);
    // When the line line() returned last was complete.
    Clock::time_point last_line_time() const { return last_line_time_; }

    // The lines up to and including the first one that starts with `prefix`, or all that came
    // within timeout_ms when it did not come.
    std::vector<std::string> until(const std::string& prefix, int timeout_ms = 60000);

    static constexpr int STILL_RUNNING = -1000;

    // The exit status (-signal when a signal ended it), or STILL_RUNNING when the program has
    // not ended within timeout_ms.
    int wait_exit(int timeout_ms);

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string buffer_;
    Clock::time_point last_line_time_{};
};

// How late an answer due at once (bestmove after stop, quit or the clock; readyok) may come in
// the session tests: generous for a loaded machine and the sanitizers' slowness, where the
// faults this guards against took seconds.
constexpr int ANSWER_BOUND_MS = 1000;

// Milliseconds since `start`.
int ms_since(UciEngine::Clock::time_point start);

// The words of a line the program wrote, as they are separated by blanks.
std::vector<std::string> words_of(const std::string& line);

// "bestmove e7e5 ponder g1f3" as the last line -> "e7e5"; "" when the last line is no bestmove.
std::string best_move(const std::vector<std::string>& lines);
// The same line -> "g1f3"; "" when it names no ponder move.
std::string ponder_move(const std::vector<std::string>& lines);

// Whether `move` is legal after the position command `position`, judged by the generator and
// the attack test ("0000" when the side to move has no legal move). Resets the game state.
bool legal_after(const std::string& position, const std::string& move);
// Whether the moves of `line` ("e2e4 e7e5 ...") can be played one after the other after the
// position command `position`. Resets the game state.
bool line_legal_after(const std::string& position, const std::string& line);
