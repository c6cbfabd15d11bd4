// Runs a program with an argument vector (no shell) and collects its exit
// status, standard output and standard error.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace trxtest {

struct ProgramResult {
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

namespace detail {
inline std::string drain(int fd)
{
    std::string text;
    char buffer[8192];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}
inline int anonymousFile()
{
    char name[] = "/tmp/trx-run-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) unlink(name);
    return fd;
}
} // namespace detail

// env: extra "NAME=value" entries put before the inherited environment.
// The outputs go through unlinked temporary files, so that neither can fill
// a pipe while the other is read.
inline ProgramResult runProgram(const std::vector<std::string>& args,
                                const std::vector<std::string>& env = {})
{
    ProgramResult result;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);

    int out = detail::anonymousFile(), err = detail::anonymousFile();
    if (out < 0 || err < 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.standardOutput = detail::drain(out);
    result.standardError = detail::drain(err);
    return result;
}

} // namespace trxtest
