/*
 * Starts a child with posix_spawn and owns it through pid_ alone: a positive value means a child
 * that has not been reaped yet. stop and kill both reap it and set pid_ back to -1, so a second
 * call returns -1 and signals nobody. The destructor and move assignment look at the same value to
 * decide whether a child must be ended first, and a move leaves -1 in its source so that one
 * object has that duty.
 */
#include "testsupport/BackgroundProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Environment.h"

namespace testsupport {

namespace {

int ExitStatus(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments, const std::string& outputFile,
                                     const std::vector<std::string>& environment)
{
    // posix_spawn wants writable char pointers, so the texts are copied; the copies must outlive
    // the spawn because argv and envp point into them.
    std::vector<std::string> argvText = arguments;
    std::vector<std::string> envText = detail::mergedEnvironment(environment);
    std::vector<char*> argv = detail::pointers(argvText);
    std::vector<char*> envp = detail::pointers(envText);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, out, 2);
    // A group of its own, so that ending it ends what it started too; no
    // signal blocked that the test may send.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 makes the child's own process number its group number, which is why stop can reach
    // the group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (out >= 0) ::close(out);
    if (in >= 0) ::close(in);
    // posix_spawn returns the error number itself, and pid_ has no defined value after a failure.
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(spawned));
    }
}

BackgroundProcess::~BackgroundProcess()
{
    if (pid_ > 0) stop(SIGTERM);
}

BackgroundProcess::BackgroundProcess(BackgroundProcess&& other) noexcept : pid_(other.pid_)
{
    other.pid_ = -1;
}

BackgroundProcess& BackgroundProcess::operator=(BackgroundProcess&& other) noexcept
{
    if (this != &other) {
        if (pid_ > 0) stop(SIGTERM);
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

int BackgroundProcess::stop(int signal, int timeoutSeconds)
{
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pid_t done = 0;
    // Polls every 10 ms, since waitpid has no time limit of its own; 0 means the child is still
    // running.
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Whatever is left of the group (the process itself when it overstayed).
    ::kill(-pid_, SIGKILL);
    // The child was not reaped in the loop. This blocking wait comes after the SIGKILL, or a child
    // that ignores `signal` would hold the test here.
    if (done != pid_)
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    return ExitStatus(status);
}

int BackgroundProcess::kill()
{
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
    return ExitStatus(status);
}

} // namespace testsupport
