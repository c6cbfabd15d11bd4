// Conversions with errors into real Jet databases (our engine), answered
// both ways, the result read back with mdbtools: the log holds exactly the
// error lines, and what was stored before the user ended stays stored.
#include "support/TestSupport.h"
#include "support/ExpectedLog.h"
#include "support/ScriptedUi.h"

#include <trx/Converter.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace trxtest;

namespace {

// Runs one dump with five built-in errors several times and changes only the user's answers, to
// show what each answer leaves in the log and in the database. Four errors lie in the rows of
// table t and one in the definition of table bad, and a faultless table u comes last to show
// whether the run got that far. The unique index stands before the insert, so the repeated id is
// met while the rows are loaded. A last test uses its own dump to follow code page 1252 text into
// the database and the log.
const char* kDump =
    "create table t (id integer not null, qty smallint, price decimal(8,2) not null, name char(6), day datetime)\n"
    "create unique index t_id on t (id)\n"
    "insert into t (id, qty, price, name, day) values\n"
    "id 1 3 qty 5 10 price 12 19 name 21 30 day 32 50\n"
    "  1      5     1.50 Apple      05/17/1998:13:45:00\n"
    "  2                                            \n"
    "  3  99999     2.00 Cherry\n"
    "  1      7     3.00 Dup\n"
    "  5      9     5.00 Date       31/31/1998\n"
    "End of Table\n"
    "create table bad (a integer, b nonsense)\n"
    "create table u (a integer)\n"
    "insert into u (a)\n"
    "a 1 3\n"
    "  1\n"
    "End of Table\n";

const std::string kRequired =
    "The field 'price' can't contain a Null value because the Required property for this "
    "field is set to True.  Enter a value in this field.";
const std::string kDuplicate =
    "The changes you requested to the table were not successful because they would create "
    "duplicate values in the index, primary key, or relationship.  Change the data in the "
    "field or fields that contain duplicate data, remove the index, or redefine the index to "
    "permit duplicate entries and try again.";

// Gives each test its own folder and paths. The answers are set on ui before convert() runs, and
// the boxes and statuses are read from it afterwards.
class EngineConversionTest : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedUi ui;
    std::string dump = dir / "e.dmp", mdb = dir / "e.mdb", log = dir / "e.log";

    bool convert(bool interactive)
    {
        writeFile(dump, kDump);
        trx::Converter converter(&ui);
        return converter.convert({dump, mdb, log, interactive}).success;
    }
    // Cuts only the header and leaves the closing lines in place, because they differ between a
    // finished run and one the user ended.
    std::vector<std::string> body()
    {
        std::vector<std::string> lines = readLines(log);
        return std::vector<std::string>(lines.begin() + 8, lines.end());
    }
    // Returns the whole export with its header line. Texts are in quotes, and a null shows as
    // nothing between the commas.
    std::string exported(const std::string& table)
    {
        ProgramResult r = runProgram({"mdb-export", "-T", "%Y-%m-%d %H:%M:%S", mdb, table});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        return r.standardOutput;
    }
};

// The log of t up to its index. The two names are the not null columns, each with its own line
// about the Required attribute.
const std::vector<std::string> kTableT =
    logLines({createdTable("t", {"id", "price"}), {"Created Index: create unique index t_id on t (id)"}});

} // namespace

TEST_F(EngineConversionTest, EveryErrorAnsweredYes)
{
    ASSERT_TRUE(convert(true));
    // Row 1 is stored. Row 2 is refused for its missing price and row 4 for repeating id 1. Rows 3
    // and 5 are stored without the one field that failed, qty and day. That makes 3 loaded and 2
    // failed. Table bad has its Creating line but no created line.
    const std::vector<std::string> expected = logLines({
        kTableT,
        continuedAfter(3314, kRequired, "Error 3314 in Row 2, Record = 2"),
        continuedAfter(3349, "Numeric field overflow.",
                       "Error 3349 in Row 3, Field qty of type 3 Value = 99999"),
        continuedAfter(3022, kDuplicate, "Error 3022 in Row 4, Record = 1      7     3.00 Dup"),
        continuedAfter(3421, "Data type conversion error.",
                       "Error 3421 in Row 5, Field day of type 8 Value = 31/31/1998"),
        {"Loaded 3 records into table t", "Failed to store 2 records into table t", "", "Creating table bad"},
        continuedAfter(3292, "Syntax error in field definition.",
                       "Record: create table bad (a integer, b nonsense)"),
        createdTable("u"),
        {"Loaded 1 records into table u", "", ""},
    });
    std::vector<std::string> got = body();
    ASSERT_GE(got.size(), 2u);
    // These two lines hold the real time and cannot be predicted. The blank line before them
    // stays, which is why the expected text ends in two empty strings.
    got.resize(got.size() - 2); // the completion lines
    EXPECT_EQ(got, expected);

    // The questions: one per error, stop icon, No as default.
    std::vector<std::string> titles;
    for (const ShownBox& box : ui.boxes) {
        titles.push_back(box.title);
        EXPECT_TRUE(box.defaultNo);
        EXPECT_EQ(box.icon, trx::MessageIcon::Critical);
    }
    // Errors in a row are titled INSERT ERROR, errors in a whole statement just ERROR. There are
    // only five questions, as no insert into bad follows its failed definition.
    EXPECT_EQ(titles, (std::vector<std::string>{"INSERT ERROR 3314", "INSERT ERROR 3349", "INSERT ERROR 3022",
                                                "INSERT ERROR 3421", "ERROR 3292"}));
    EXPECT_EQ(ui.boxes[1].text, "Numeric field overflow.\r Would you like to attempt to continue ?");

    EXPECT_EQ(exported("t"), "id,qty,price,name,day\n"
                             "1,5,1.5,\"Apple\",\"1998-05-17 13:45:00\"\n"
                             "3,,2,\"Cherry\",\n"
                             "5,9,5,\"Date\",\n");
    EXPECT_EQ(exported("u"), "a\n1\n");
}

TEST_F(EngineConversionTest, InsertErrorAnsweredNoKeepsWhatWasStored)
{
    // The answers are used in the order of the questions: Yes for 3314 in row 2, Yes for 3349 in
    // row 3, No for 3022 in row 4.
    ui.answers = {true, true, false}; // No at the duplicate key
    EXPECT_FALSE(convert(true));
    ASSERT_EQ(ui.boxes.size(), 3u);
    const ShownBox& question = ui.boxes.back();
    EXPECT_TRUE(question.question);
    EXPECT_EQ(question.title, "INSERT ERROR 3022");
    EXPECT_EQ(question.icon, trx::MessageIcon::Critical);
    EXPECT_TRUE(question.defaultNo);
    EXPECT_EQ(question.text, kDuplicate + "\r Would you like to attempt to continue ?");
    std::vector<std::string> got = body();
    // These are the last lines of the log. After a No during an insert there is no count of loaded
    // records and no completion or elapsed time line.
    std::vector<std::string> tail{
        "Error  3022  -- Description: " + kDuplicate,
        "Error 3022 in Row 4, Record = 1      7     3.00 Dup",
        "User selected to end process due to error 3022(" + kDuplicate + ")",
        "",
    };
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - 4, got.end()), tail);
    EXPECT_EQ(ui.statuses.back(), "Process terminated by user.");
    // Rows 1 and 3 were stored before the No and remain. Row 5 would have been stored without its
    // day, but it is not reached.
    EXPECT_EQ(exported("t"), "id,qty,price,name,day\n"
                             "1,5,1.5,\"Apple\",\"1998-05-17 13:45:00\"\n"
                             "3,,2,\"Cherry\",\n");
}

TEST_F(EngineConversionTest, StatementErrorAnsweredNoFinishesEarly)
{
    // The first four answers get past the errors in the rows of t, so the fifth question is the
    // one about table bad.
    ui.answers = {true, true, true, true, false}; // No at the bad table
    EXPECT_FALSE(convert(true));
    ASSERT_EQ(ui.boxes.size(), 5u);
    EXPECT_EQ(ui.boxes.back().title, "ERROR 3292");
    EXPECT_EQ(ui.boxes.back().text,
              "Syntax error in field definition.\r Would you like to attempt to continue ?");
    EXPECT_TRUE(ui.boxes.back().defaultNo);
    EXPECT_EQ(ui.statuses.back(), "Process terminated by user.");
    EXPECT_EQ(std::count(ui.statuses.begin(), ui.statuses.end(), "TRX to MDB conversion complete."), 0);
    std::vector<std::string> got = body();
    // Seven lines of tail and the two closing lines. Unlike a No during an insert, a No at a
    // statement still writes the completion and elapsed time lines.
    ASSERT_GE(got.size(), 9u);
    std::vector<std::string> tail{
        "Creating table bad",
        "Error  3292  -- Description: Syntax error in field definition.",
        "Record: create table bad (a integer, b nonsense)",
        "User selected to end process due to error 3292(Syntax error in field definition.)",
        "Process terminated.",
        "",
        "",
    };
    EXPECT_EQ(std::vector<std::string>(got.end() - 9, got.end() - 2), tail);
    // Only the start of the line is compared, because the time after it changes from run to run.
    EXPECT_EQ(got[got.size() - 2].rfind("Conversion Process Completed on ", 0), 0u);
    EXPECT_EQ(got.back().rfind("Conversion Process Elapsed Time : ", 0), 0u);
    EXPECT_EQ(std::find(got.begin(), got.end(), "Creating table u"), got.end());
    // The header line of t has 22 characters with its line end. Reading it shows that the database
    // was closed properly and can be opened.
    EXPECT_EQ(exported("t").substr(0, 22), "id,qty,price,name,day\n");
    ProgramResult tables = runProgram({"mdb-tables", "-1", mdb});
    EXPECT_EQ(tables.standardOutput, "t\n");
}

TEST_F(EngineConversionTest, DumpTextsInCodePage1252AreStoredAsTheirCharacters)
{
    // "M\xfcller" is cp1252 for Mueller with u-umlaut, \x80 the euro sign; "\xc3\xa9" would be
    // valid UTF-8 but in a cp1252 dump it is the two characters A-tilde and copyright.
    writeFile(dump, "create table p (owner char(10), price char(4))\n"
                    "insert into p (owner, price)\n"
                    "owner 1 10 price 12 15\n"
                    "M\xfcller     5\x80\n"
                    "\xc3\xa9         \n"
                    "End of Table\n"
                    "grant select on p to \xc9lise\n");
    trx::Converter converter(nullptr);
    ASSERT_TRUE(converter.convert({dump, mdb, log, false}).success);
    // The layout counts bytes of the original text: the name takes 6, five blanks follow, and the
    // price starts at column 12. Fields therefore have to be cut before the text becomes UTF-8,
    // where the u-umlaut takes two bytes and would push the price one column to the right.
    EXPECT_EQ(
        exported("p"),
        "owner,price\n\"M\xc3\xbcller\",\"5\xe2\x82\xac\"\n\"\xc3\x83\xc2\xa9\",\n"); // the empty text shows as nothing
    std::vector<std::string> lines = readLines(log);
    // The log is UTF-8 as well, so the single byte \xc9 of the dump appears here as two.
    EXPECT_NE(
        std::find(
            lines.begin(), lines.end(),
            "Ingored grant statement: grant select on p to \xc3\x89lise. (Software is functioning as designed)."),
        lines.end());
}
