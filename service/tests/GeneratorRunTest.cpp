// Generator runs: argument vector, folder and environment as given, both
// streams, the time limit, and nothing left running afterwards.
#include "service/GeneratorRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "BackgroundProcess.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace service;
using testsupport::TempDir;

namespace {

// Runs small shell scripts through RunGenerator and checks what comes back: outcome, exit status,
// both output streams and the time taken. Shell wraps a script in a call with a bare environment
// and a limit of ten seconds unless told otherwise. Where a script starts a background process, it
// writes that process's id to a file, which ReadPid picks up after the run so the test can see the
// process disappear. The last test covers EnvironmentWith, which builds the environment list such
// a call takes.
GeneratorCall Shell(const std::string& script, int limitMilliseconds = 10000)
{
    GeneratorCall call;
    call.arguments = {"/bin/sh", "-c", script};
    call.environment = {"PATH=/usr/bin:/bin"};
    call.timeLimitMilliseconds = limitMilliseconds;
    return call;
}

// An empty file gives -1, which the callers' ASSERT_GT stops before it is used as a process id.
// stol ignores the newline echo leaves after the number.
pid_t ReadPid(const std::string& file)
{
    const std::string text = testsupport::readFile(file);
    return text.empty() ? -1 : static_cast<pid_t>(std::stol(text));
}

} // namespace

TEST(GeneratorRun, RunsTheArgumentVectorInItsFolderWithItsEnvironment)
{
    TempDir folder("run");
    GeneratorCall call;
    // After -c and the script, sh takes the next arguments as $0 and $1. printf repeats its format
    // for each, so they print as "a b;c|$(touch x)|" if they arrive unchanged.
    call.arguments = {"/bin/sh", "-c",
                      "pwd; printf '%s|' \"$0\" \"$1\"; echo; env | sort; echo oops >&2; exit 3", "a b;c",
                      "$(touch x)"};
    call.workingDirectory = folder.str();
    call.environment = {"ONLY=this", "PATH=/usr/bin:/bin"};
    const GeneratorResult result = RunGenerator(call);
    EXPECT_EQ(result.outcome, GeneratorResult::Outcome::Finished);
    EXPECT_EQ(result.exitStatus, 3);
    // Arguments arrive as they are: no shell of ours splits or expands them.
    const std::string expected = folder.str() + "\na b;c|$(touch x)|\n";
    // Only the start is compared, because the environment listing follows and the shell may add
    // variables of its own to it.
    EXPECT_EQ(result.standardOutput.substr(0, expected.size()), expected);
    EXPECT_NE(result.standardOutput.find("ONLY=this\n"), std::string::npos);
    // HOME was not in the call's list, so finding it would mean the parent's environment had been
    // mixed in.
    EXPECT_EQ(result.standardOutput.find("HOME="), std::string::npos);
    EXPECT_EQ(result.standardError, "oops\n");
    // Had the second argument been expanded, touch would have left this file in the working
    // folder.
    EXPECT_FALSE(testsupport::fileExists(folder / "x"));
}

TEST(GeneratorRun, KillsARunPastItsLimitWithEverythingItStarted)
{
    TempDir folder("run");
    const std::string pidFile = folder / "child.pid";
    const auto started = std::chrono::steady_clock::now();
    // The shell waits for a sleep of 30 seconds, so only the limit of 300 ms can end the run
    // early.
    const GeneratorResult result = RunGenerator(Shell("sleep 30 & echo $! > '" + pidFile + "'; wait", 300));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(result.outcome, GeneratorResult::Outcome::TimedOut);
    // A death by signal is reported the shell's way, 128 plus the signal number: 137 for SIGKILL.
    EXPECT_EQ(result.exitStatus, 128 + SIGKILL);
    EXPECT_LT(seconds, 5.0);
    const pid_t child = ReadPid(pidFile);
    ASSERT_GT(child, 0);
    // The id is that of the sleep, not of the shell, so this shows the kill reached the shell's
    // children too.
    EXPECT_TRUE(servicetest::WaitUntilGone(child, std::chrono::seconds(2)));
}

TEST(GeneratorRun, WhatAFinishedRunLeftRunningIsKilled)
{
    TempDir folder("run");
    const std::string pidFile = folder / "child.pid";
    // The straggler keeps the output pipes open: the run still ends at once.
    const GeneratorResult result = RunGenerator(Shell("sleep 30 & echo $! > '" + pidFile + "'; echo done"));
    EXPECT_EQ(result.outcome, GeneratorResult::Outcome::Finished);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "done\n");
    // Well below both the sleep's 30 seconds and the call's limit of 10, so neither of them ended
    // the run.
    EXPECT_LT(result.milliseconds, 5000);
    const pid_t child = ReadPid(pidFile);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(servicetest::WaitUntilGone(child, std::chrono::seconds(2)));
}

TEST(GeneratorRun, KeepsTheServiceDescriptorsToItself)
{
    const int fd = ::open("/dev/null", O_RDONLY); // not close-on-exec, as libfcgi's sockets
    ASSERT_GE(fd, 0);
    // dup2 leaves close-on-exec off on the new descriptor, and the fixed number 57 is one the
    // script can look up under its own /proc entry.
    ASSERT_EQ(::dup2(fd, 57), 57);
    const GeneratorResult result =
        RunGenerator(Shell("if [ -e /proc/$$/fd/57 ]; then echo leaked; else echo closed; fi"));
    ::close(57);
    ::close(fd);
    EXPECT_EQ(result.standardOutput, "closed\n");
}

TEST(GeneratorRun, LongOutputIsCutNotBlocking)
{
    const GeneratorResult result =
        RunGenerator(Shell("head -c 1000000 /dev/zero; head -c 300000 /dev/zero >&2"));
    // Both streams exceed what is kept, 1000000 and 300000 bytes against 65536. The rest must
    // still be read and dropped: a full pipe would block head until the time limit, and a closed
    // one would end it with SIGPIPE instead of status 0.
    EXPECT_EQ(result.outcome, GeneratorResult::Outcome::Finished);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput.size(), 65536u);
    EXPECT_EQ(result.standardError.size(), 65536u);
}

TEST(GeneratorRun, AProgramThatCannotStartSaysSo)
{
    GeneratorCall call;
    call.arguments = {"/nonexistent/plenweb"};
    const GeneratorResult result = RunGenerator(call);
    // posix_spawn reports the failed exec as a start failure or as exit 127.
    if (result.outcome == GeneratorResult::Outcome::NotStarted) {
        // No program ran to write this text; RunGenerator itself puts the reason into
        // standardError.
        EXPECT_NE(result.standardError.find("/nonexistent/plenweb"), std::string::npos);
    } else {
        EXPECT_EQ(result.exitStatus, 127);
    }
}

TEST(GeneratorRun, TheEnvironmentIsTheServicesWithTheChanges)
{
    ::setenv("PLENVIA_TEST_KEEP", "kept", 1);
    ::setenv("PLENVIA_BRAND_TEXT", "old", 1);
    // An entry with "=" sets or replaces a variable, a bare name removes it. PLENVIA_TEST_GONE is
    // not set yet, so this call also names a variable that may be absent.
    const std::vector<std::string> environment =
        EnvironmentWith({"PLENVIA_BRAND_TEXT=(c) Town", "PLENVIA_TEST_GONE"});
    ::setenv("PLENVIA_TEST_GONE", "x", 1);
    // Each call copies the environment as it is at that moment, so the variables can be unset
    // before the lists are checked.
    const std::vector<std::string> withRemoval = EnvironmentWith({"PLENVIA_TEST_GONE"});
    ::unsetenv("PLENVIA_TEST_KEEP");
    ::unsetenv("PLENVIA_BRAND_TEXT");
    ::unsetenv("PLENVIA_TEST_GONE");
    auto has = [](const std::vector<std::string>& list, const std::string& entry) {
        return std::find(list.begin(), list.end(), entry) != list.end();
    };
    EXPECT_TRUE(has(environment, "PLENVIA_TEST_KEEP=kept"));
    EXPECT_TRUE(has(environment, "PLENVIA_BRAND_TEXT=(c) Town"));
    // The old value has to be gone, not just followed by the new one: with two entries of one
    // name, which one a program sees depends on how it searches.
    EXPECT_FALSE(has(environment, "PLENVIA_BRAND_TEXT=old"));
    EXPECT_FALSE(has(withRemoval, "PLENVIA_TEST_GONE=x"));
}
