// The test-support library: programs run with their own folder, environment
// and input, exit codes and signals reported as a shell would, the time
// limit, programs in the background, and temp folders that leave nothing
// behind.
#include "testsupport/BackgroundProcess.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

using namespace testsupport;

namespace {

// Runs a script with the other settings of `run`; arguments already in it are replaced.
ProgramResult shell(const std::string& script, ProgramRun run = {})
{
    run.arguments = {"/bin/sh", "-c", script};
    return runProgram(run);
}

} // namespace

TEST(RunProgram, CollectsBothStreamsAndTheExitCode)
{
    const ProgramResult result = shell("printf out; printf err >&2; exit 3");
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.standardOutput, "out");
    EXPECT_EQ(result.standardError, "err");
    EXPECT_FALSE(result.timedOut);
}

TEST(RunProgram, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    // A shell would expand $HOME and * and end the command at the semicolon; echo just joins what
    // it gets with spaces.
    const ProgramResult result = runProgram({"/bin/echo", "a b", "$HOME", "*", ";"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "a b $HOME * ;\n");
}

TEST(RunProgram, WorkingFolderEnvironmentAndInput)
{
    TempDir folder;
    ProgramRun run;
    run.workingDirectory = folder.str();
    // The second entry has no '=', so HOME is removed. The script's ${HOME-unset} prints "unset"
    // only for a variable that is absent, not for an empty one.
    run.environment = {"PLENVIA_PROBE=set here", "HOME"};
    run.standardInput = "line from stdin\n";
    const ProgramResult result = shell("pwd; echo \"$PLENVIA_PROBE\"; echo \"${HOME-unset}\"; cat", run);
    EXPECT_EQ(result.standardOutput, folder.str() + "\nset here\nunset\nline from stdin\n");
}

TEST(RunProgram, ASignalIsReportedAs128PlusItsNumber)
{
    // $$ is the shell's own process number, so the shell itself dies of SIGTERM, giving 143.
    EXPECT_EQ(shell("kill -TERM $$").exitStatus, 128 + 15);
}

TEST(RunProgram, TheTimeLimitKillsTheProgram)
{
    ProgramRun run;
    run.timeoutSeconds = 1;
    // exec turns the shell into sleep, so the process that is killed is the sleep itself and none
    // is left running for 30 seconds.
    const ProgramResult result = shell("exec sleep 30", run);
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 128 + 9);
}

TEST(RunProgram, AProgramThatDoesNotExistIsReported)
{
    // An exitStatus of -1 cannot be mistaken for a program's own, which is never negative.
    const ProgramResult result = runProgram({"/nonexistent/program"});
    EXPECT_EQ(result.exitStatus, -1);
    EXPECT_NE(result.standardError.find("/nonexistent/program"), std::string::npos);
}

TEST(TempDir, IsRemovedWithItsContents)
{
    std::string kept;
    {
        TempDir folder("probe");
        // The path is copied out because it is needed after the folder object is gone.
        kept = folder.str();
        EXPECT_NE(kept.find("/plenvia-probe-"), std::string::npos);
        writeFile(folder / "file.txt", "bytes\r\nsecond\n");
        EXPECT_EQ(readFile(folder / "file.txt"), "bytes\r\nsecond\n");
        EXPECT_EQ(readLines(folder / "file.txt"), (std::vector<std::string>{"bytes", "second"}));
    }
    EXPECT_FALSE(fileExists(kept));
}

TEST(Files, TextsSplitIntoLinesAsFilesDo)
{
    // An empty line in the middle is kept, and a last line without a line end still counts.
    EXPECT_EQ(splitLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // A line end closes its line and does not open another, so there is no empty second one.
    EXPECT_EQ(splitLines("one\n"), (std::vector<std::string>{"one"}));
    EXPECT_TRUE(splitLines("").empty());
}

TEST(BackgroundProcess, RunsUntilItIsStoppedOrKilled)
{
    TempDir folder("background");
    BackgroundProcess stopped({"/bin/sh", "-c", "echo started; echo \"$PROBE\"; exec sleep 30"},
                              folder / "out.txt", {"PROBE=seen"});
    ASSERT_TRUE(stopped.running());
    // The constructor returns without waiting for output, so the test polls for the two lines, for
    // 500 × 10 ms, about 5 seconds, at most.
    for (int i = 0; i < 500 && readLines(folder / "out.txt").size() < 2; ++i) ::usleep(10000);
    EXPECT_EQ(readLines(folder / "out.txt"), (std::vector<std::string>{"started", "seen"}));
    // sleep does not handle SIGTERM, so it ends by the signal (143) and stop need not wait out its
    // 10 seconds.
    EXPECT_EQ(stopped.stop(SIGTERM), 128 + SIGTERM);
    EXPECT_FALSE(stopped.running());

    BackgroundProcess killed({"/bin/sleep", "30"}, "/dev/null");
    EXPECT_EQ(killed.kill(), 128 + SIGKILL);
    // The failed start reaches the caller as an exception, not as an object whose running() is
    // false.
    EXPECT_THROW(BackgroundProcess({"/nonexistent/program"}, "/dev/null"), std::runtime_error);
}
