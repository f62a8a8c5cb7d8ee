// The game as the user meets it, fed arbitrary keys: the command loop on the scripted keyboard,
// with every command, move entry, editor dialogue and computer move the keys lead to. The run
// must end only through quit_program with status 0 (EN, a Ctrl-Break at the end of the keys, or
// the move list's overflow), no sanitizer may report, and whenever the loop waits for the next
// command the game state must be sound (game_check.h) and the transcript may show no mate
// announcement with a negative move count.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform_factories.h"
#include "position/state.h"
#include "search_budget.h"
#include "support/game_check.h"
#include "support/game_harness.h"

namespace {

constexpr const char* COMMAND_PROMPT = "Zadej tah:";
// The depth the computer searches at, whatever the keys set (TI) or a new game restores (AN):
// the searches stay short, so a run is fast and a slow input is never mistaken for a hang.
constexpr int16_t FUZZ_DEPTH = 2;

class CheckedKeyboard : public ScriptPlatform {
public:
    CheckedKeyboard(const uint8_t* data, size_t size)
        : ScriptPlatform(std::string(reinterpret_cast<const char*>(data), size)), data_(data),
          size_(size) {}

    int wait_key() override {
        if (at_command_prompt()) check_between_commands();
        return ScriptPlatform::wait_key();
    }

private:
    // The open line of the transcript is the command prompt with nothing typed yet: the
    // previous command has finished.
    bool at_command_prompt() const {
        const size_t line = transcript.rfind('\n');
        const size_t start = line == std::string::npos ? 0 : line + 1;
        return transcript.compare(start, std::string::npos, COMMAND_PROMPT) == 0;
    }

    void check_between_commands() {
        const std::string problem = between_commands_problem();
        if (!problem.empty()) fail(problem, data_, size_);
        if (transcript.find("MAT NA -", checked_up_to_) != std::string::npos)
            fail("a mate announced with a negative count", data_, size_);
        check_values("Pocitac zahral: ", "Hodnota=", -31998, 31998);
        check_values("Oceneni pozice: ", "", -31978, 32000);
        checked_up_to_ = transcript.size();
        if (search_depth > FUZZ_DEPTH) search_depth = FUZZ_DEPTH;
    }

    // Every value reported after `report` (at `label` on its line) since the last check lies
    // within low..high: a played move's value is never that of an illegal move or beyond a
    // mate, an assessment never beyond a king capture.
    void check_values(const char* report, const char* label, int low, int high) {
        for (size_t at = transcript.find(report, checked_up_to_); at != std::string::npos;
             at = transcript.find(report, at + 1)) {
            const size_t line_end = transcript.find('\n', at);
            const std::string line = transcript.substr(at, line_end - at);
            const size_t number = line.find(label, std::strlen(report));
            if (number == std::string::npos) continue; // the line is still being drawn
            const int value = std::atoi(line.c_str() + number + std::strlen(label));
            if (value < low || value > high) fail("reported " + line, data_, size_);
        }
    }

    const uint8_t* data_;
    size_t size_;
    size_t checked_up_to_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckedKeyboard keyboard(data, size);
    clear_per_ply_tables();
    start_search_budget();
    const GameRun run = run_game(keyboard, command_loop_on_open_screen);
    end_search_budget();
    if (run.status != 0)
        fail("the program ended with status " + std::to_string(run.status), data, size);
    return 0;
}
