// The conversion into real Jet databases (our engine), read back with
// mdbtools: what the database receives, the log line by line, the status
// texts, and both error handlings with their answers. The in-memory stand-in
// engine is used only for a failure our engine cannot be made to show (a
// database that cannot be written out at close).
#include "support/TestSupport.h"
#include "support/ExpectedLog.h"
#include "support/MemoryDatabase.h"
#include "support/ScriptedUi.h"

#include <trx/ConversionLog.h>
#include <trx/Converter.h>
#include <trx/Version.h>

#include <jet/FileReader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <tuple>
#include <sys/stat.h>

using namespace trx;
using namespace trxtest;

namespace {

// Runs whole conversions from a dump file to a database and a log inside a temporary folder, then
// checks the outcome from several sides. A test puts a dump in place, calls the converter with the
// three paths and the attended or unattended choice, and reads the database back through mdbtools
// or the engine's own reader. The log is compared as lines of text. The scripted user interface
// keeps the message boxes and status texts of a run, so attended runs can be checked for what was
// asked and unattended ones for having asked nothing.
class ConverterTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedUi ui;
    std::string dump = dir / "x.dmp";
    std::string mdb = dir / "x.mdb";
    std::string log = dir / "x.log";

    // Writes the text to the current dump path before running, so whatever was there is replaced.
    // Tests that need an existing dump, or none at all, set the path and call run() directly.
    ConversionResult convert(const std::string& dumpText, bool interactive = false)
    {
        writeFile(dump, dumpText);
        return run(interactive);
    }
    // Builds a new converter for each run but passes the same ui object, so boxes and statuses add
    // up when one test runs twice. Such a test clears them or counts the total.
    ConversionResult run(bool interactive)
    {
        Converter converter(&ui);
        return converter.convert({dump, mdb, log, interactive});
    }
    // The table's rows as mdb-export writes them, "NULL" for a null and
    // nothing for the empty text; no header line.
    std::vector<std::string> rows(const std::string& table)
    {
        // -Q leaves out the quotes and -T fixes the date format, so a row can be compared as one
        // plain string. The check on the exit status does not stop the test; it puts the program's
        // error output beside the mismatch that follows.
        ProgramResult r =
            runProgram({"mdb-export", "-H", "-Q", "-0", "NULL", "-T", "%m/%d/%Y %H:%M:%S", mdb, table});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        return splitLines(r.standardOutput);
    }
    std::vector<std::string> tables()
    {
        ProgramResult r = runProgram({"mdb-tables", "-1", mdb});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        return splitLines(r.standardOutput);
    }
    // The log without its eight header lines and its three closing lines.
    std::vector<std::string> body()
    {
        // Eight header and three closing lines make eleven. A shorter log, as after an early
        // failure, is returned whole, because the two cut points would otherwise cross. The
        // 18-line log in LogHasHeaderTableLinesAndFooter would leave 7 lines.
        std::vector<std::string> lines = readLines(log);
        if (lines.size() < 11) return lines;
        return std::vector<std::string>(lines.begin() + 8, lines.end() - 3);
    }
};

// The layout line gives 1-based, inclusive columns, and the rows are padded to match: in row 1 the
// qty 5 stands in column 10 and the price 1.50 in columns 16 to 19. Changing the blanks moves
// values into other fields. Row 2 has only an id, row 3 a qty too large for a smallint and no day.
const char* kSmallDump =
    "create table t (id integer not null, qty smallint, price decimal(8,2) not null, name char(10), day datetime)\n"
    "insert into t (id, qty, price, name, day) values\n"
    "id 1 3 qty 5 10 price 12 19 name 21 30 day 32 50\n"
    "  1      5     1.50 Apple      05/17/1998:13:45:00\n"
    "  2                                            \n"
    "  3  99999     2.00 Cherry     \n"
    "End of Table\n";

// Compared character for character with the log, so the two blanks between the sentences count.
const std::string kRequiredPrice =
    "The field 'price' can't contain a Null value because the Required property for "
    "this field is set to True.  Enter a value in this field.";

std::chrono::system_clock::time_point atSecond(std::int64_t s)
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

} // namespace

TEST_F(ConverterTest, SampleDumpGivesEveryTableRowAndIndex)
{
    // This test must use run(): convert() would write its text over the sample in the source tree.
    dump = std::string(PLENVIA_SOURCE_DIR) + "/samples/trx/roads.dmp";
    ConversionResult result = run(false);
    ASSERT_TRUE(result.success);

    std::unique_ptr<jet::FileReader> reader;
    ASSERT_TRUE(jet::FileReader::open(mdb, reader).ok());
    EXPECT_EQ(reader->jetVersion(), 0);     // Jet 3
    EXPECT_EQ(reader->sortOrder(), 0x0409); // the general sort order
    EXPECT_EQ(reader->codePage(), 1252);
    for (const jet::CatalogEntry& entry : reader->catalog())
        EXPECT_NE(entry.name, kIndexQueryName); // the temporary query is gone
    // The reader is released before mdb-tables and mdb-export open the same file.
    reader.reset();

    EXPECT_EQ(tables(), (std::vector<std::string>{"feature", "mscatalog", "roads", "bridges", "parcels",
                                                  "hydrants", "symbols"}));
    EXPECT_EQ(rows("feature").size(), 4u);
    EXPECT_EQ(rows("mscatalog").size(), 4u);
    EXPECT_EQ(rows("bridges").size(), 2u);
    EXPECT_EQ(rows("parcels").size(), 0u);
    EXPECT_EQ(rows("hydrants").size(), 2u);
    std::vector<std::string> roads = rows("roads");
    ASSERT_EQ(roads.size(), 4u);
    // The dump writes date and time joined by a colon; the stored value has to come back as a real
    // date with its time.
    EXPECT_NE(roads[0].find(",05/17/1998 13:45:00,"), std::string::npos) << roads[0]; // date:time
    // Empty smallint, double and datetime are null.
    EXPECT_EQ(roads[2], "3,Quarry Road,NULL,5,NULL,NULL,1.2500,0,4,NULL,Gravel; closed in winter");

    // Empty texts and memos are the empty text, not null (mdb-export shows
    // both alike; our reader tells them apart).
    ASSERT_TRUE(jet::FileReader::open(mdb, reader).ok());
    // Row and column count from 0, so this looks at the fourth field of the fourth feature row and
    // the eleventh field of the second roads row.
    for (auto [table, row, column] : {std::tuple<const char*, int, int>{"feature", 3, 3}, {"roads", 1, 10}}) {
        jet::ReadTable def;
        std::vector<std::vector<jet::ReadValue>> values;
        ASSERT_TRUE(reader->table(table, def).ok()) << table;
        ASSERT_TRUE(reader->readRows(def, values).ok()) << table;
        ASSERT_GT(values.size(), static_cast<std::size_t>(row));
        EXPECT_FALSE(values[row][column].null) << table;
        EXPECT_EQ(values[row][column].bytes, "") << table;
    }
    reader.reset();

    // decimal(8,2) not null: a required double.
    ProgramResult schema = runProgram({"mdb-schema", "--not-null", mdb, "access"});
    // The match includes the tabs mdb-schema prints between name and type. It covers two separate
    // steps: decimal becomes double when the statement is rewritten, and not null becomes the
    // Required attribute set on the field.
    EXPECT_NE(schema.standardOutput.find("[width]\t\t\tDouble NOT NULL"), std::string::npos)
        << schema.standardOutput;

    std::vector<std::string> lines = readLines(log);
    // Looks for a whole line, not a part of one, so each expected text must match in wording,
    // blanks and punctuation.
    auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(
        has("Set Field Name width Required attribute to 'True' - as per 'not null' requirement in TRX File"));
    EXPECT_TRUE(has(
        "Ingored grant statement: grant select on roads to public. (Software is functioning as designed)."));
    EXPECT_TRUE(has("Created Index: CREATE INDEX roads_name ON roads (name)"));
    EXPECT_TRUE(has("Loaded 0 records into table parcels"));
    EXPECT_TRUE(has("Source data contained no records."));
}

TEST_F(ConverterTest, LogHasHeaderTableLinesAndFooter)
{
    std::int64_t start = 1'000'000'000;
    // Counts the clock readings. The first gives the start and later ones give start + 90, so the
    // log must show 90 seconds, that is 1.50 minutes, however long the test really takes.
    int calls = 0;
    // The index line ends in blanks: it reaches the engine, and the log, unchanged.
    writeFile(dump, "create table t (a integer not null, b char(4))\n"
                    "insert into t (a, b) values\n"
                    "a 1 3 b 5 8\n"
                    "  1 x\n"
                    "End of Table\n"
                    "create index ia on t (a)  \n");
    // No user interface is needed here, since the request is not interactive.
    Converter converter(nullptr);
    converter.setClock([&] { return atSecond(start + (calls++ ? 90 : 0)); });
    ASSERT_TRUE(converter.convert({dump, mdb, log, false}).success);

    std::vector<std::string> lines = readLines(log);
    // The size line is checked against the file on disk, so the dump text can change without a
    // number to update here.
    struct stat st {};
    ASSERT_EQ(stat(dump.c_str(), &st), 0);
    std::vector<std::string> expected{
        std::string("Trx2Mdb V") + kVersionText,
        kLegalNotice,
        "",
        "TRX Conversion Process Started on " + formatGeneralDate(atSecond(start)),
        "TRX Dump File " + dump + " opened.",
        "TRX Dump File Size : " + std::to_string(st.st_size) + " bytes.",
        "Logging progress to " + log,
        "",
        "Creating table t",
        "Set Field Name a Required attribute to 'True' - as per 'not null' requirement in TRX File",
        "Table t created.",
        "",
        "Loaded 1 records into table t",
        "",
        "Created Index: create index ia on t (a)  ",
        "",
        "Conversion Process Completed on " + formatGeneralDate(atSecond(start + 90)),
        "Conversion Process Elapsed Time : 1.50 minutes",
    };
    EXPECT_EQ(lines, expected);
    // The header check above uses the constant itself and would pass with whatever version it
    // holds. This literal pins the value and has to be changed together with it.
    EXPECT_EQ(std::string(kVersionText), "1.0.11");
    EXPECT_EQ(rows("t"), std::vector<std::string>{"1,x"});
}

TEST_F(ConverterTest, ElapsedTimeUnitsInTheLog)
{
    writeFile(dump, "grant x\n");
    // One value for each unit: 59 is still below a minute, 90 / 60 gives 1.50 and 7200 / 3600
    // gives 2.00.
    for (auto [seconds, text] :
         {std::pair<int, const char*>{59, "59.00 seconds."}, {90, "1.50 minutes"}, {7200, "2.00 hours"}}) {
        int calls = 0;
        std::filesystem::remove(mdb);
        Converter converter(nullptr);
        // The seconds are copied into s because a lambda cannot capture a structured binding
        // directly before C++20.
        converter.setClock([&, s = seconds] { return atSecond(calls++ ? 5000 + s : 5000); });
        ASSERT_TRUE(converter.convert({dump, mdb, log, false}).success);
        EXPECT_EQ(readLines(log).back(), std::string("Conversion Process Elapsed Time : ") + text);
    }
    // Whole seconds between the two times: 0.9 s that cross a second are 1 second.
    int calls = 0;
    Converter converter(nullptr);
    // The readings are 5000.4 and 5001.3. Cut to whole seconds they are 5000 and 5001, one second
    // apart; cutting the difference of 0.9 instead would give 0.
    converter.setClock([&] { return atSecond(5000) + std::chrono::milliseconds(calls++ ? 1'300 : 400); });
    ASSERT_TRUE(converter.convert({dump, mdb, log, false}).success);
    EXPECT_EQ(readLines(log).back(), "Conversion Process Elapsed Time : 1.00 seconds.");
}

TEST_F(ConverterTest, KeywordsInAnyCaseButOnlyAtTheLineStart)
{
    // Two lines are indented on purpose. The indented create table must leave no table and the
    // indented grant no log line, while the upper-case statements work and keep the table name as
    // written.
    ASSERT_TRUE(convert("CREATE TABLE Upper (A INTEGER)\n"
                        "  create table indented (a integer)\n"
                        "INSERT INTO Upper (A)\n"
                        "A 1 3\n"
                        "  7\n"
                        "End of Table\n"
                        "   grant select on x\n")
                    .success);
    EXPECT_EQ(tables(), std::vector<std::string>{"Upper"});
    EXPECT_EQ(rows("Upper"), std::vector<std::string>{"7"});
    // A recognised grant is logged with its full text, so the word missing from the whole log
    // shows that the line was passed over.
    for (const std::string& line : readLines(log)) EXPECT_EQ(line.find("grant"), std::string::npos);
}

TEST_F(ConverterTest, EmptyTableLogsItsTwoLines)
{
    // End of Table follows the layout line at once, so the load starts and finishes with a count
    // of 0, which adds the second line about the empty source.
    ASSERT_TRUE(convert("create table e (a integer)\ninsert into e (a)\na 1 5\nEnd of Table\n").success);
    const std::vector<std::string> expected = logLines(
        {createdTable("e"), {"Loaded 0 records into table e", "Source data contained no records.", ""}});
    EXPECT_EQ(body(), expected);
    EXPECT_TRUE(rows("e").empty());
}

TEST_F(ConverterTest, InsertErrorsAnsweredYesUnattended)
{
    ConversionResult result = convert(kSmallDump, false);
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(ui.boxes.empty()); // unattended: no questions
    EXPECT_TRUE(ui.statuses.empty());

    // The two kinds of error count differently. An error on the record loses the row; an error on
    // one field loses only that value. Of three rows, 2 are therefore loaded and 1 has failed. The
    // record text in the log is trimmed, so row 2 appears as just 2.
    const std::vector<std::string> expected = logLines({
        createdTable("t", {"id", "price"}),
        // row 2: price is required and empty: the whole record is refused
        continuedAfter(3314, kRequiredPrice, "Error 3314 in Row 2, Record = 2"),
        // row 3: 99999 does not fit a smallint: the field stays unset
        continuedAfter(3349, "Numeric field overflow.",
                       "Error 3349 in Row 3, Field qty of type 3 Value = 99999"),
        // the refused record of row 2; row 3 is stored without its qty
        {"Loaded 2 records into table t", "Failed to store 1 records into table t", ""},
    });
    EXPECT_EQ(body(), expected);
    // Numbers come back without trailing zeros, 1.50 as 1.5 and 2.00 as 2. Row 3 has a null qty
    // from the overflow and a null day because its line ends before column 32.
    EXPECT_EQ(rows("t"),
              (std::vector<std::string>{"1,5,1.5,Apple,05/17/1998 13:45:00", "3,NULL,2,Cherry,NULL"}));
}

TEST_F(ConverterTest, StatementErrorsAnsweredYesAreSkipped)
{
    // Three different failures: an unknown column type, an insert into the table that was
    // therefore never made, and an index on a table the dump does not create. The good table
    // between them shows that work goes on after an error.
    const char* dumpText = "create table bad (a integer, b nonsense)\n"
                           "insert into bad (a, b)\n"
                           "a 1 3 b 5 6\n"
                           "  1 x\n"
                           "End of Table\n"
                           "create table good (a integer)\n"
                           "create index ib on missing (a)\n";
    // Yes to every question: the bad table and its data are skipped, the rest goes on.
    ASSERT_TRUE(convert(dumpText, true).success);
    std::vector<std::string> titles;
    for (const ShownBox& box : ui.boxes) {
        titles.push_back(box.title);
        EXPECT_EQ(box.icon, MessageIcon::Critical);
        EXPECT_TRUE(box.defaultNo);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"ERROR 3292", "ERROR 3265", "ERROR 3371"}));
    // A single carriage return, without a line feed, separates the engine's description from the
    // question.
    EXPECT_EQ(ui.boxes[0].text,
              "Syntax error in field definition.\r Would you like to attempt to continue ?");
    // One status for each error answered with Yes.
    EXPECT_EQ(std::count(ui.statuses.begin(), ui.statuses.end(), "Resuming operations..."), 3);
    const std::vector<std::string> expected = logLines({
        {"Creating table bad"},
        continuedAfter(3292, "Syntax error in field definition.",
                       "Record: create table bad (a integer, b nonsense)"),
        continuedAfter(3265, "Item not found in this collection.", "Record: insert into bad (a, b)"),
        createdTable("good"),
        continuedAfter(3371, "Can't find table or constraint.", "Record: create index ib on missing (a)"),
    });
    EXPECT_EQ(body(), expected);
    EXPECT_EQ(tables(), std::vector<std::string>{"good"});
    // Answered No, the conversion ends: EngineConversionTest, on the real engine.
}

TEST_F(ConverterTest, DumpEndingInsideTableDataKeepsItsRows)
{
    // The last row has no line end and no End of Table follows. Both rows must still be stored,
    // and the conversion counts as a success with a note in the log.
    ASSERT_TRUE(convert("create table t (a integer)\ninsert into t (a)\na 1 3\n  1\n  2").success);
    EXPECT_EQ(rows("t"), (std::vector<std::string>{"1", "2"}));
    const std::vector<std::string> expected = logLines(
        {createdTable("t"),
         {"TRX Dump File ended before \"End of Table\" of table t; the records read so far are kept.",
          "Loaded 2 records into table t", ""}});
    EXPECT_EQ(body(), expected);

    // Ending right after the insert line: no layout, no rows.
    std::filesystem::remove(mdb);
    // Here the dump stops before the layout line, so no columns are known. The table itself was
    // already created and stays, empty.
    ASSERT_TRUE(convert("create table t (a integer)\ninsert into t (a)\n").success);
    EXPECT_TRUE(rows("t").empty());
}

TEST_F(ConverterTest, LayoutThatDoesNotFitTheTableIsAStatementError)
{
    // For t the layout describes one column where the insert names two, which gives error 9. For u
    // it describes one column, but z is not a field of the table, which gives 3265. Unattended,
    // both are passed over and the run still succeeds.
    ASSERT_TRUE(
        convert("create table t (a integer, b integer)\ninsert into t (a, b)\na 1 3\n  1\nEnd of Table\n"
                "create table u (a integer)\ninsert into u (a)\nz 1 3\n  1\nEnd of Table\n")
            .success);
    std::vector<std::string> lines = body();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error  9  -- Description: Subscript out of range"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Error  3265  -- Description: Item not found in this collection."),
              lines.end());
    EXPECT_TRUE(rows("t").empty());
    EXPECT_TRUE(rows("u").empty());
}

TEST_F(ConverterTest, StatusTextsWhileInteractive)
{
    std::string text = "create table t (a integer)\ninsert into t (a)\na 1 6\n";
    // 250 rows give progress texts at 100 and 200 and none at the end, since the last 50 do not
    // fill another hundred.
    for (int i = 1; i <= 250; ++i) text += std::to_string(i) + "\n";
    text += "End of Table\ncreate index i on t (a)\n";
    ASSERT_TRUE(convert(text, true).success);
    std::vector<std::string> expected{"Opening TRX DMP file...",  "Creating new MDB database...",
                                      "Creating table t",         "Inserting data into t",
                                      "Inserting data:  t - 100", "Inserting data:  t - 200",
                                      "Creating indexes...",      "TRX to MDB conversion complete."};
    EXPECT_EQ(ui.statuses, expected);
    EXPECT_EQ(rows("t").size(), 250u);
}

TEST_F(ConverterTest, ExistingDatabaseIsReplaced)
{
    // The old file is not a database at all, so replacing it must not depend on opening it.
    writeFile(mdb, "old");
    ASSERT_TRUE(convert("create table t (a integer)\n").success);
    std::vector<std::string> lines = readLines(log);
    // Guards the access below. Index 8 is the first line after the eight header lines, which shows
    // that the log is started before the old database is removed.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[8], "Overwriting existing database " + mdb + ".");
    EXPECT_EQ(tables(), std::vector<std::string>{"t"});
}

TEST_F(ConverterTest, DatabaseThatCannotBeReplacedOrCreatedFails)
{
    std::filesystem::create_directory(mdb); // a folder is never removed
    ConversionResult result = convert("create table t (a integer)\n", true);
    EXPECT_FALSE(result.success);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "File protection error.  Cannot replace existing database.");
    EXPECT_EQ(ui.boxes[0].title, "ERROR");
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Warning);
    std::vector<std::string> lines = readLines(log);
    // A run that fails this early ends its log with Process Terminated. and has no completion or
    // elapsed time lines.
    std::vector<std::string> tail{"Overwriting existing database " + mdb + ".",
                                  "File protection error.  Cannot replace existing database.",
                                  "Process Terminated."};
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), tail);
    std::filesystem::remove(mdb);

    // The engine cannot create the file: its folder does not exist.
    ui.boxes.clear();
    // The dump and log paths stay as they were, so the next run gets past both and fails only when
    // the database is created.
    mdb = dir / "no-such-folder/x.mdb";
    EXPECT_FALSE(run(true).success);
    const std::string description =
        "'" + mdb +
        "' isn't a valid path.  Make sure that the path name is spelled "
        "correctly and that you are connected to the server on which the file resides.";
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Create Database Error 3044");
    EXPECT_EQ(ui.boxes[0].text, description);
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::Warning);
    lines = readLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Create Database Error:  " + description);
    EXPECT_EQ(lines.back(), "Process Terminated.");
}

TEST_F(ConverterTest, UnreadableDumpOrLogFailsBeforeAnythingElse)
{
    dump = dir / "missing.dmp";
    ConversionResult result = run(true);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.failureText, "Cannot open TRX Dump File " + dump + ".");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "ERROR");
    // The dump is opened first, so when it is missing neither output file may appear.
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_FALSE(std::filesystem::exists(mdb));

    log = dir / "no-such-folder/x.log";
    // convert() now creates the dump under the name that was missing before, which leaves the log
    // path as the only cause of failure.
    result = convert("create table t (a integer)\n", false);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.failureText, "Cannot create log file " + log + ".");
    EXPECT_FALSE(std::filesystem::exists(mdb));
    EXPECT_EQ(ui.boxes.size(), 1u); // unattended: no message
}

TEST_F(ConverterTest, DumpIsNeverOverwrittenByTheLogOrTheDatabase)
{
    const std::string text = "create table t (a integer)\n";
    for (int which = 0; which < 2; ++which) {
        writeFile(dump, text);
        // The first pass names the dump as the log, spelled with an extra ./ so that comparing the
        // path texts alone would not notice. The second pass names it as the database. Both are
        // refused before anything is written.
        ConversionRequest request{dump, which ? dump : mdb, which ? log : dir / "./x.dmp", true};
        Converter converter(&ui);
        ConversionResult result = converter.convert(request);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(readFile(dump), text);
        EXPECT_NE(result.failureText.find("cannot also be the output file"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(mdb));
    EXPECT_EQ(ui.boxes.size(), 2u);
}

// Our engine writes the file at close; a full disk there is not something a
// test can arrange, so the stand-in engine fails the close.
TEST_F(ConverterTest, DatabaseThatCannotBeWrittenOutIsAFailure)
{
    MemoryEngine engine;
    engine.failClose = true;
    writeFile(dump, "create table t (a integer)\n");
    Converter converter(&ui);
    // The factory holds a reference to engine, which is declared before the converter and so
    // outlives it.
    converter.setDatabaseFactory(
        [&engine](const std::string& p, std::string_view l, std::unique_ptr<jet::Database>& out) {
            return engine.create(p, l, out);
        });
    ConversionResult result = converter.convert({dump, mdb, log, true});
    EXPECT_FALSE(result.success);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "Close Database Error 3035");
    std::vector<std::string> lines = readLines(log);
    ASSERT_GE(lines.size(), 4u);
    // Counted from the end: the close error is followed by three more log lines.
    EXPECT_EQ(lines[lines.size() - 4], "Close Database Error:  System resource exceeded.");
}
