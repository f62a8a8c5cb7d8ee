// STUB
#include "display/platforms.h"
#include <cstdlib>
std::unique_ptr<Platform> make_headless_platform(const std::string&) { return nullptr; }
void run_in_window(void (*)(), const std::string&) { std::exit(1); }
ScriptPlatform::ScriptPlatform(std::string keys) : keys_(std::move(keys)) {}
bool ScriptPlatform::open(std::string&) { return true; }
void ScriptPlatform::close() {}
int ScriptPlatform::wait_key() { return 13; }
bool ScriptPlatform::key_pending() { return false; }
void ScriptPlatform::take_key() {}
void ScriptPlatform::text_out(const char*) {}
void ScriptPlatform::message_text(const char*) {}
void ScriptPlatform::message_line_end() {}
void ScriptPlatform::end(int status) { throw ProgramExit{status}; }
