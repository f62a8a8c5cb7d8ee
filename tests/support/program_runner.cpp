// The child-process runner of the tests: posix_spawn with three pipes, served by one poll loop
// so that a child writing much output while its input is still being written cannot deadlock.
#include "support/program_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const std::string& change : changes) {
        const size_t eq = change.find('=');
        const std::string name = change.substr(0, eq);
        std::erase_if(env, [&](const std::string& v) {
            return v.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (eq != std::string::npos) env.push_back(change);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts) p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

int elapsed_ms(Clock::time_point start) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool file_holds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return content.find(text) != std::string::npos;
}

void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

ProgramResult run_executable(const std::string& program, const std::vector<std::string>& args,
                             const std::string& stdin_text, const ProgramOptions& options) {
    ProgramResult result;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        result.err = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (options.stdout_file.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, options.stdout_file.c_str(), O_WRONLY, 0);
    }
    if (options.stdout_reader_gone || !options.stdout_file.empty()) close_fd(out[0]);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> argv_texts{program};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<std::string> env_texts = child_environment(options.env);
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = pointers(env_texts);

    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    int to_child = in[1], from_out = out[0], from_err = err[0];
    if (spawned != 0) {
        close_fd(to_child);
        close_fd(from_out);
        close_fd(from_err);
        result.err = "posix_spawn " + program + ": " + std::strerror(spawned);
        return result;
    }
    fcntl(to_child, F_SETFL, O_NONBLOCK);
    // A child that stops reading must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    const Clock::time_point start = Clock::now();
    const bool input_stays_open = options.interrupt_after_ms >= 0 ||
                                  !options.interrupt_on_output.empty() ||
                                  !options.kill_on_file.empty();
    size_t written = 0;
    bool interrupted = false;
    while (from_out >= 0 || from_err >= 0) {
        if (to_child >= 0 && written == stdin_text.size() && !input_stays_open) close_fd(to_child);
        const bool interrupt_now =
            (options.interrupt_after_ms >= 0 && elapsed_ms(start) >= options.interrupt_after_ms) ||
            (!options.interrupt_on_output.empty() &&
             result.out.find(options.interrupt_on_output) != std::string::npos);
        if (!interrupted && interrupt_now) {
            kill(pid, options.interrupt_signal);
            interrupted = true;
        }
        if (!result.killed && !options.kill_on_file.empty() &&
            file_holds(options.kill_on_file, options.kill_on_file_text)) {
            kill(pid, SIGKILL);
            result.killed = true;
        }
        if (elapsed_ms(start) >= options.timeout_ms) {
            kill(pid, SIGKILL);
            result.timed_out = true;
            break;
        }
        pollfd fds[3];
        nfds_t n = 0;
        if (from_out >= 0) fds[n++] = {from_out, POLLIN, 0};
        if (from_err >= 0) fds[n++] = {from_err, POLLIN, 0};
        if (to_child >= 0 && written < stdin_text.size()) fds[n++] = {to_child, POLLOUT, 0};
        int wait_ms = 50;
        if (poll(fds, n, wait_ms) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == to_child) {
                const ssize_t w =
                    write(to_child, stdin_text.data() + written, stdin_text.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                if (w < 0 && errno != EAGAIN && errno != EINTR) close_fd(to_child);
                continue;
            }
            char buffer[4096];
            const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
            if (r > 0) {
                (fds[i].fd == from_out ? result.out : result.err)
                    .append(buffer, static_cast<size_t>(r));
            } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (fds[i].fd == from_out)
                    close_fd(from_out);
                else
                    close_fd(from_err);
            }
        }
    }
    close_fd(to_child);
    close_fd(from_out);
    close_fd(from_err);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.status = -WTERMSIG(status);
    return result;
}

ProgramResult run_program(const std::vector<std::string>& args, const std::string& stdin_text,
                          const ProgramOptions& options) {
    return run_executable(ZUBRO_BINARY, args, stdin_text, options);
}
