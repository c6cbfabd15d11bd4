/*
 * Runs one program to its end and returns what it wrote. runProgram stages the input in a memory
 * file, spawns the program with three such files as its standard streams, waits, and then drains
 * the two outputs. Failures are reported in the result and not thrown, with exitStatus left at -1
 * when nothing was started. The environment helpers in detail also serve BackgroundProcess.
 */
#include "testsupport/Program.h"

#include "Environment.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// Output goes to anonymous memory files rather than pipes, so neither stream
// can fill up and block the program while the other is read, and nothing is
// left in the file system.
int memoryFile(const char* name)
{
    return ::memfd_create(name, MFD_CLOEXEC);
}

// Reads everything from the start and closes fd. The rewind is needed because the child's
// descriptor shares its file offset with ours, which therefore stands where the child stopped
// writing.
std::string drain(int fd)
{
    std::string text;
    if (fd < 0) return text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// Returns the raw wait status, for the caller to decode. On a timeout only the process itself is
// killed, not what it started.
int waitWithTimeout(pid_t pid, int timeoutSeconds, bool& timedOut)
{
    int status = 0;
    if (timeoutSeconds <= 0) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return status;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        // The child is looked at before the clock, so one that ended during the last sleep does
        // not count as timed out.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        if (done < 0 && errno != EINTR) return status;
        if (std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

namespace detail {

namespace {

// An entry without '=' is its own name: find gives npos and substr then takes the whole text.
std::string variableName(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

} // namespace

// Changed variables are first left out of the inherited list, then those with a value are
// appended. With HOME=/h and PATH=/p inherited, the changes "HOME" and "X=1" give PATH=/p, X=1.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes)
{
    std::vector<std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || variableName(change) == variableName(entry);
        if (!changed) merged.push_back(entry);
    }
    for (const std::string& change : changes)
        if (change.find('=') != std::string::npos) merged.push_back(change);
    return merged;
}

// The result points into `texts`, which must stay alive and unchanged while it is used.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace detail

ProgramResult runProgram(const ProgramRun& run)
{
    ProgramResult result;
    if (run.arguments.empty()) return result;
    std::vector<std::string> arguments = run.arguments;
    std::vector<std::string> environment = detail::mergedEnvironment(run.environment);
    std::vector<char*> argv = detail::pointers(arguments);
    std::vector<char*> envp = detail::pointers(environment);

    const int in = memoryFile("stdin");
    const int out = memoryFile("stdout");
    const int err = memoryFile("stderr");
    if (in < 0 || out < 0 || err < 0) {
        for (int fd : {in, out, err})
            if (fd >= 0) ::close(fd);
        result.standardError = std::string("memfd_create: ") + std::strerror(errno);
        return result;
    }
    // All input is in place before the program starts, so nobody has to feed it while it runs. The
    // offset is then set back to 0, or the program would start reading at the end.
    if (!run.standardInput.empty() && ::write(in, run.standardInput.data(), run.standardInput.size()) !=
                                          static_cast<ssize_t>(run.standardInput.size()))
        result.standardError = "cannot stage standard input";
    ::lseek(in, 0, SEEK_SET);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The memory files are close-on-exec, but a descriptor made by dup2 is not, so the program
    // keeps exactly these copies.
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // The change of folder happens in the child; the test's own working folder stays as it is.
    if (!run.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, run.workingDirectory.c_str());
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in);

    if (spawned != 0) {
        ::close(out);
        ::close(err);
        result.standardError = "cannot start " + run.arguments[0] + ": " + std::strerror(spawned);
        return result;
    }
    const int status = waitWithTimeout(pid, run.timeoutSeconds, result.timedOut);
    // Exit code 3 gives 3; an end by SIGKILL (9) gives 137.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.standardOutput = drain(out);
    result.standardError = drain(err);
    return result;
}

ProgramResult runProgram(const std::vector<std::string>& arguments)
{
    ProgramRun run;
    run.arguments = arguments;
    return runProgram(run);
}

} // namespace testsupport
