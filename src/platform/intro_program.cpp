// The intro program as a child in a process group of its own.
#include "platform/intro_program.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The intro's process group from its start until the game ends, else 0: the id of the shell
// started.
std::atomic<pid_t> intro_group{0};

// The time the intro has to end on SIGTERM before it is killed.
constexpr int GRACE_MS = 100;
constexpr int GRACE_STEP_MS = 5;

} // namespace

void run_intro_program(const char* command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The game blocks its break signals (they are waited for on a thread of its own) and ignores
    // SIGPIPE; the intro gets them as any program does.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                        POSIX_SPAWN_SETPGROUP);
    char shell[] = "/bin/sh", dash_c[] = "-c";
    char* argv[] = {shell, dash_c, const_cast<char*>(command), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, shell, &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return;
    intro_group = pid;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // What the shell left running in its group stays until the game ends.
}

void end_intro_program() {
    const pid_t group = intro_group.exchange(0);
    if (group <= 0) return;
    if (kill(-group, SIGTERM) != 0) return;
    for (int waited = 0; waited < GRACE_MS; waited += GRACE_STEP_MS) {
        waitpid(group, nullptr, WNOHANG); // the shell, when it has ended meanwhile
        if (kill(-group, 0) != 0) return;
        usleep(GRACE_STEP_MS * 1000);
    }
    kill(-group, SIGKILL);
}
