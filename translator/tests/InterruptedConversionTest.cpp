// Trx2Mdb, run as a program, when things go wrong around it: a disk that
// fills up, a conversion that is killed, paths that name one file twice,
// values too long for where a layout would cut them. The database path holds
// the previous database or a complete new one, never half a file; the log
// shows how far the conversion came; a loss is a failure with its cause.
#include "support/TestSupport.h"
#include "testsupport/BackgroundProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace trxtest;

namespace {

const std::string kProgram = testsupport::buildPath("translator/Trx2Mdb");

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A dump with a small table, then one of `rows` rows of about 200 bytes.
std::string largeDump(int rows)
{
    std::string text = "create table first (id integer)\ninsert into first (id)\nid 1 10\n";
    for (int i = 0; i < 10; ++i) text += std::string(9, ' ') + std::to_string(i) + "\n";
    text += "End of Table\n"
            "create table big (id integer, name char(40), note varchar(150))\n"
            "insert into big (id, name, note)\n"
            "id 1 10 name 12 51 note 53 202\n";
    const std::string note(150, 'n');
    char line[256];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line, "%10d %-40s %s\n", i, ("name" + std::to_string(i)).c_str(),
                      note.c_str());
        text += line;
    }
    return text + "End of Table\n";
}

class InterruptedConversionTest : public ::testing::Test {
protected:
    TempDir dir{"trx-interrupted"};
    std::string dump = dir / "x.dmp";
    std::string mdb = dir / "x.mdb";
    std::string log = dir / "x.log";

    testsupport::ProgramResult convert(std::vector<std::string> launcher = {})
    {
        testsupport::ProgramRun run;
        run.arguments = std::move(launcher);
        for (const std::string& a : {kProgram, dump, mdb, log}) run.arguments.push_back(a);
        // A runtime folder of its own: tests running side by side do not
        // share the one-copy lock.
        run.environment = {"XDG_RUNTIME_DIR=" + dir.str()};
        run.timeoutSeconds = 300;
        return testsupport::runProgram(run);
    }
    // Entries of the folder other than the three files named.
    std::vector<std::string> strayFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "x.dmp" && name != "x.mdb" && name != "x.log" && name != "Trx2Mdb.lock")
                names.push_back(name);
        }
        return names;
    }
};

} // namespace

// A file size limit stands in for a full disk: the database cannot grow past
// it (with SIGXFSZ ignored, the write fails as on a full disk). The limit
// holds the log of the refused rows, not the database.
TEST_F(InterruptedConversionTest, AFullDiskFailsWithItsCauseAndKeepsTheOldDatabase)
{
    const int rows = 6000;
    writeFile(dump, largeDump(rows));
    writeFile(mdb, "the previous database");
    std::signal(SIGXFSZ, SIG_IGN);
    testsupport::ProgramResult r = convert({"prlimit", "--fsize=1000000", "--"});
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "ERROR: Close Database Error:  Not enough space on disk.\n");
    EXPECT_EQ(r.standardOutput, "");
    EXPECT_EQ(readFile(mdb), "the previous database");
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});

    // The log tells what was stored and what was not.
    const std::vector<std::string> lines = readLines(log);
    EXPECT_TRUE(contains(lines, "Loaded 10 records into table first"));
    auto loaded = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("Loaded ", 0) == 0 && l.find(" big") != std::string::npos;
    });
    ASSERT_NE(loaded, lines.end());
    ASSERT_NE(loaded + 1, lines.end());
    const long stored = std::stol(loaded->substr(7));
    EXPECT_LT(stored, rows);
    EXPECT_EQ(*(loaded + 1), "Failed to store " + std::to_string(rows - stored) + " records into table big");
    EXPECT_TRUE(contains(lines, "Error  3026  -- Description: Not enough space on disk."));
    EXPECT_TRUE(contains(lines, "Close Database Error:  Not enough space on disk."));
}

TEST_F(InterruptedConversionTest, ALogThatCannotBeWrittenFailsAndChangesNothing)
{
    writeFile(dump, largeDump(10));
    writeFile(mdb, "the previous database");
    log = "/dev/full";
    testsupport::ProgramResult r = convert();
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.standardError, "ERROR: Cannot write log file /dev/full: No space left on device.\n");
    EXPECT_EQ(readFile(mdb), "the previous database");
    EXPECT_EQ(strayFiles(), std::vector<std::string>{});
}

// Killed in the middle of a large table: the path keeps the previous
// database, and the log, written line by line, shows how far it came.
TEST_F(InterruptedConversionTest, AKilledConversionLeavesTheOldDatabaseAndItsProgress)
{
    writeFile(dump, largeDump(200000));
    writeFile(mdb, "the previous database");
    // Its output is of no interest (and a file of it in the folder would be a stray).
    testsupport::BackgroundProcess conversion({kProgram, dump, mdb, log}, "/dev/null",
                                              {"XDG_RUNTIME_DIR=" + dir.str()});

    // Kill it once the big table is being loaded and its database has grown.
    auto growing = [&] {
        for (const std::string& name : strayFiles())
            if (std::error_code ec; std::filesystem::file_size(dir / name, ec) > 2'000'000 && !ec)
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool killed = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (contains(readLines(log), "Table big created.") && growing()) {
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(killed);
    ASSERT_EQ(conversion.kill(), 128 + SIGKILL) << "the conversion ended before it could be killed";

    EXPECT_EQ(readFile(mdb), "the previous database");
    const std::vector<std::string> lines = readLines(log);
    EXPECT_TRUE(contains(lines, "Loaded 10 records into table first"));
    EXPECT_TRUE(contains(lines, "Creating table big"));
    EXPECT_FALSE(contains(lines, "Conversion Process Completed on "));
}

TEST_F(InterruptedConversionTest, TheLogAndTheDatabaseCannotBeOneFile)
{
    writeFile(dump, largeDump(10));
    for (const std::string& same : {mdb, dir / "sub/../x.mdb"}) {
        writeFile(mdb, "the previous database");
        log = same;
        testsupport::ProgramResult r = convert();
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.standardError,
                  "ERROR: The log file " + log + " cannot also be the output database " + mdb + ".\n");
        EXPECT_EQ(readFile(mdb), "the previous database");
    }
    std::filesystem::remove(mdb);
    log = mdb; // neither exists yet
    EXPECT_EQ(convert().exitStatus, 1);
    EXPECT_FALSE(std::filesystem::exists(mdb));
}

// Layout positions past 32767 (a memo of 1 MB) are read whole; a value its
// column cannot hold is an insert error in the log, never cut silently.
TEST_F(InterruptedConversionTest, LongValuesAreStoredWholeOrRefused)
{
    const std::string memo(1'000'000, 'm');
    const int memoEnd = 6 + int(memo.size()) - 1;
    writeFile(dump, "create table t (id integer, m memo, s char(10))\n"
                    "insert into t (id, m, s)\n"
                    "id 1 5 m 6 " +
                        std::to_string(memoEnd) + " s " + std::to_string(memoEnd + 2) + " " +
                        std::to_string(memoEnd + 20) + "\n" + "    1" + memo + " short\n" + "    2" + memo +
                        " far too long text\n" +
                        "End of Table\n"
                        "create table u (id integer)\n"
                        "insert into u (id)\n"
                        "id 1 99999999999\n"
                        "1\n"
                        "End of Table\n");
    testsupport::ProgramResult r = convert();
    EXPECT_EQ(r.exitStatus, 0) << r.standardError;

    // mdb-reader reads memos whole (mdb-export stops at 200,000 characters).
    testsupport::ProgramRun reader;
    reader.arguments = {"node", testsupport::sourcePath("translator/tests/data/read_mdb.cjs"), mdb};
    reader.environment = {"NODE_PATH=" + std::string(PLENVIA_NODE_MODULES)};
    testsupport::ProgramResult read = testsupport::runProgram(reader);
    ASSERT_EQ(read.exitStatus, 0) << read.standardError;
    const std::string expected = "table t id:long:4 m:memo:0 s:text:10\n"
                                 "  1,\"" +
                                 memo +
                                 "\",\"short\"\n"
                                 "  2,\"" +
                                 memo +
                                 "\",null\n"
                                 "table u id:long:4\n"
                                 "queries []\n";
    EXPECT_EQ(read.standardOutput.size(), expected.size());
    EXPECT_TRUE(read.standardOutput == expected) << read.standardOutput.substr(0, 200);

    const std::vector<std::string> lines = readLines(log);
    EXPECT_TRUE(contains(lines, "Error 3163 in Row 2, Field s of type 10 Value = far too long text"));
    EXPECT_TRUE(contains(lines, "Loaded 2 records into table t"));
    EXPECT_TRUE(contains(lines, "Error  6  -- Description: Overflow"));
    EXPECT_TRUE(contains(lines, "Record: insert into u (id)"));
}
