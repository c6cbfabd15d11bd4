// The generator's process: spawn, collect its two streams, wait with a
// deadline, kill its process group when the deadline passes.

#include "service/GeneratorRun.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace service {

namespace {

constexpr std::size_t kMaxCaptured = 64 * 1024;

using Clock = std::chrono::steady_clock;

class Pipe {
public:
    Pipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead()
    {
        if (fds_[0] >= 0) ::close(fds_[0]);
        fds_[0] = -1;
    }
    void closeWrite()
    {
        if (fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

std::vector<char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (const std::string& text : texts) result.push_back(const_cast<char*>(text.c_str()));
    result.push_back(nullptr);
    return result;
}

enum class ReadState { Data, Empty, End };

// Reads what the pipe holds (its read end does not block).
ReadState ReadSome(int fd, std::string& into)
{
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        const std::size_t room = kMaxCaptured > into.size() ? kMaxCaptured - into.size() : 0;
        into.append(buffer, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
        return ReadState::Data;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return ReadState::Empty;
    return ReadState::End;
}

// Reads until the pipe is empty; false at its end.
bool Drain(int fd, std::string& into)
{
    for (;;) {
        const ReadState state = ReadSome(fd, into);
        if (state == ReadState::End) return false;
        if (state == ReadState::Empty) return true;
    }
}

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

// Waits without reaping, so the process group cannot be reused before the
// stragglers in it are killed.
bool HasExited(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid;
}

int Reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool changed = false;
        for (const std::string& change : changes) changed = changed || nameOf(change) == nameOf(entry);
        if (!changed) merged.push_back(entry);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) merged.push_back(change);
    return merged;
}

GeneratorResult RunGenerator(const GeneratorCall& call)
{
    GeneratorResult result;
    const Clock::time_point started = Clock::now();
    if (call.arguments.empty()) return result;
    Pipe out;
    Pipe err;
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (!out.ok() || !err.ok() || devNull < 0) {
        if (devNull >= 0) ::close(devNull);
        result.standardError = std::string("cannot make the generator's pipes: ") + std::strerror(errno);
        return result;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, devNull, 0);
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), 1);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), 2);
    // Nothing of the service (its sockets, cache files) reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!call.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, call.workingDirectory.c_str());

    // A process group of its own; default signal handling and no blocked
    // signals, whatever the service set for itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const std::vector<char*> argv = Pointers(call.arguments);
    const std::vector<char*> envp = Pointers(call.environment);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(devNull);
    out.closeWrite();
    err.closeWrite();
    if (spawned != 0) {
        result.standardError = "cannot start " + call.arguments[0] + ": " + std::strerror(spawned);
        return result;
    }

    // Collect both streams until the program ends or the deadline passes. A
    // pidfd tells the end even when a child of the program keeps the pipes.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const Clock::time_point deadline = started + std::chrono::milliseconds(call.timeLimitMilliseconds);
    bool outOpen = true;
    bool errOpen = true;
    bool exited = false;
    ::fcntl(out.readEnd(), F_SETFL, O_NONBLOCK);
    ::fcntl(err.readEnd(), F_SETFL, O_NONBLOCK);
    while (!exited && Clock::now() < deadline) {
        pollfd fds[3];
        nfds_t count = 0;
        if (outOpen) fds[count++] = {out.readEnd(), POLLIN, 0};
        if (errOpen) fds[count++] = {err.readEnd(), POLLIN, 0};
        if (pidfd >= 0) fds[count++] = {pidfd, POLLIN, 0};
        // Without a pidfd, look for the end at short intervals once both streams closed.
        const int wait = pidfd < 0 && !outOpen && !errOpen ? 2 : MillisecondsUntil(deadline);
        if (count == 0)
            ::usleep(1000 * wait);
        else if (::poll(fds, count, wait) < 0 && errno != EINTR)
            ::usleep(1000);
        if (outOpen) outOpen = Drain(out.readEnd(), result.standardOutput);
        if (errOpen) errOpen = Drain(err.readEnd(), result.standardError);
        exited = pidfd >= 0 ? (count > 0 && (fds[count - 1].revents & POLLIN) != 0)
                            : (!outOpen && !errOpen && HasExited(pid));
    }
    if (!exited) exited = HasExited(pid);
    result.outcome = exited ? GeneratorResult::Outcome::Finished : GeneratorResult::Outcome::TimedOut;
    // The group goes either way: after a timeout with its leader, after a
    // normal end whatever the program left running. The leader is not reaped
    // yet, so the group's number still belongs to it.
    ::kill(-pid, SIGKILL);
    result.exitStatus = Reap(pid);
    if (pidfd >= 0) ::close(pidfd);
    result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return result;
}

} // namespace service
