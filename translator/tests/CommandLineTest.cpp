// Trx2Mdb run unattended from its command line, as a separate program.

#include "support/TestSupport.h"
#include <common/SingleInstance.h>

#include <gtest/gtest.h>

using namespace trxtest;

namespace {

// Starts the built translator as a child process and checks its exit status, its standard error
// and the files it leaves. The tests expect 0 for a finished conversion, 1 for a refused run and 2
// for wrong arguments. Each works in its fixture's own temporary folder, which also serves as the
// child's runtime folder.
const std::string kProgram = std::string(PLENVIA_BINARY_DIR) + "/translator/Trx2Mdb";

class CommandLineTest : public ::testing::Test {
protected:
    TempDir dir;
    // Each run gets a runtime folder of its own, so that tests running side
    // by side do not see each other's lock.
    std::vector<std::string> env() const { return {"XDG_RUNTIME_DIR=" + dir.path().string()}; }
};

} // namespace

TEST_F(CommandLineTest, WrongWordsGiveTheUsageText)
{
    const std::string usage = "SYNTAX ERROR: Usage:  Trx2Mdb.EXE  trx_file.DMP  output.MDB  output.LOG\n";
    // Too few paths, too many, and the right number with a blank in one of them: all three must
    // end the same way.
    std::vector<std::vector<std::string>> cases{
        {kProgram, dir / "a.dmp", dir / "a.mdb"},
        {kProgram, dir / "a.dmp", dir / "a.mdb", dir / "a.log", "extra"},
        {kProgram, dir / "my dump.dmp", dir / "a.mdb", dir / "a.log"}, // a path with a blank
    };
    for (const auto& args : cases) {
        ProgramResult r = runProgram({args, "", env()});
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_EQ(r.standardError, usage);
    }
}

TEST_F(CommandLineTest, MissingInputFileIsFatal)
{
    std::string dump = dir / "missing.dmp";
    ProgramResult r = runProgram({{kProgram, dump, dir / "a.mdb", dir / "a.log"}, "", env()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "FATAL ERROR: Input file " + dump + " does not exist.\n");
    // The missing input must be noticed before a log is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.log"));
}

TEST_F(CommandLineTest, SecondCopyDoesNotRun)
{
    // Holds the lock in the folder that env() gives the child, so the child finds it taken. It
    // must stay in scope until the end of the test.
    common::SingleInstance first("Trx2Mdb", dir.path().string());
    ASSERT_EQ(first.Acquire(), common::InstanceLock::Acquired);
    std::string dump = dir / "a.dmp";
    writeFile(dump, "grant x\n");
    ProgramResult r = runProgram({{kProgram, dump, dir / "a.mdb", dir / "a.log"}, "", env()});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "ERROR: Trx2Mdb.Exe is already running.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.log"));

    // A second object is refused within the same process too.
    common::SingleInstance second("Trx2Mdb", dir.path().string());
    EXPECT_EQ(second.Acquire(), common::InstanceLock::AlreadyRunning);
}

TEST_F(CommandLineTest, ConvertsAndReplacesAnExistingDatabaseWithoutQuestions)
{
    std::string dump = dir / "a.dmp", mdb = dir / "a.mdb", log = dir / "a.log";
    // The layout line puts column a at positions 1 to 3, so the data line "  1" is stored as 1.
    writeFile(dump, "create table t (a integer)\ninsert into t (a)\na 1 3\n  1\nEnd of Table\n");
    writeFile(mdb, "not a database");
    writeFile(log, "an old log\n");
    ProgramResult r = runProgram({{kProgram, dump, mdb, log}, "", env()});
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;
    EXPECT_EQ(r.standardError, "");
    std::vector<std::string> lines = readLines(log);
    // An ASSERT, as the lines below index up to 8 and must not run on a shorter log.
    ASSERT_GT(lines.size(), 9u);
    // The old log's text would stand here if the file had been appended to.
    EXPECT_EQ(lines[0], "Trx2Mdb V1.0.11");
    EXPECT_EQ(lines[8], "Overwriting existing database " + mdb + ".");
    // Reads the table back with a separate tool, which shows that the former content was replaced
    // by a real database.
    EXPECT_EQ(runProgram({"mdb-export", mdb, "t"}).standardOutput, "a\n1\n");
}
