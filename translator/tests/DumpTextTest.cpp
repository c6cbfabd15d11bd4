// The pure text rules: statement recognition, CREATE TABLE rewriting, the
// layout line, field cutting, value conversion, the log's time formats, the
// command line, derived names and the editor command.
#include <trx/CommandLine.h>
#include <trx/ConversionLog.h>
#include <trx/DumpText.h>
#include <trx/LineReader.h>
#include <trx/MainForm.h>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace trx;

// Checks the small functions the converter is built from, most of them by passing literal text and
// comparing the returned value. They follow a dump's path through the program: reading lines,
// recognising a statement, rewriting a table definition, reading the layout, cutting fields and
// converting their text for the engine. The remaining tests cover the log's time formats, the
// command line words, names derived from a dump path and the change from code page 1252 to UTF-8.
// Only the line reader needs a real file.
TEST(DumpText, StatementsAreRecognisedAtTheLineStartInAnyCase)
{
    struct Case {
        const char* line;
        StatementKind kind;
    };
    // The near misses matter most: a leading blank or tab, a longer word such as tablet or
    // granted, and two blanks inside create index all give None. A line classed as None is not
    // treated as a statement.
    const Case cases[] = {
        {"create table t (a integer)", StatementKind::CreateTable},
        {"CREATE TABLE T (A INTEGER)", StatementKind::CreateTable},
        {"Create Table t (a integer)", StatementKind::CreateTable},
        {"  create table t (a integer)", StatementKind::None}, // indented: skipped
        {"\tcreate table t (a integer)", StatementKind::None},
        {"create tablet (a integer)", StatementKind::None},
        {"insert into t (a) values", StatementKind::InsertInto},
        {"INSERT INTO t", StatementKind::InsertInto},
        {"create unique index i on t (a)", StatementKind::CreateIndex},
        {"CREATE INDEX i ON t (a)", StatementKind::CreateIndex},
        {"create  index i on t (a)", StatementKind::None},
        {"grant select on t to public", StatementKind::Grant},
        {"GRANT all on t to x", StatementKind::Grant},
        {"granted", StatementKind::None},
        {"-- create table t", StatementKind::None},
        {"", StatementKind::None},
    };
    // The line is printed on failure, since otherwise a mismatch in the loop would not say which
    // case it was.
    for (const Case& c : cases) EXPECT_EQ(classifyLine(c.line), c.kind) << c.line;
}

TEST(DumpText, CreateTableIsRewrittenForTheEngine)
{
    // The type goes together with its parentheses, and not null goes with the blank before it, in
    // either case. Everything else keeps its spelling, as CREATE TABLE below shows, while the new
    // type is written in lower case.
    EXPECT_EQ(rewriteCreateTable("create table t (a decimal(10,2) not null, b char(5) NOT NULL, c integer)"),
              "create table t (a double, b char(5), c integer)");
    EXPECT_EQ(rewriteCreateTable("CREATE TABLE t (a DECIMAL(8,2), b Not Null)"),
              "CREATE TABLE t (a double, b)");
    EXPECT_EQ(rewriteCreateTable("create table t (a decimal(6, 1), b decimal(4))"),
              "create table t (a double, b double)");
    // Extra blanks before the name are skipped. The name ends at a blank, at an opening
    // parenthesis or at the end of the line, as these three calls show.
    EXPECT_EQ(tableNameOf("create table  roads  (a integer)", StatementKind::CreateTable), "roads");
    EXPECT_EQ(tableNameOf("insert into roads(a, b) values", StatementKind::InsertInto), "roads");
    EXPECT_EQ(tableNameOf("insert into roads", StatementKind::InsertInto), "roads");
}

TEST(DumpText, ColumnDefinitionsSplitAtCommaBlankOutsideParentheses)
{
    // decimal(10, 2) contains a comma and a blank too, so a plain split would give four parts
    // instead of three. Unlike the rewritten statement, the definitions keep their not null.
    std::vector<std::string> expected{"a decimal(10, 2) not null", "b char(5)", "c integer not null"};
    EXPECT_EQ(columnDefinitions("create table t (a decimal(10, 2) not null, b char(5), c integer not null)"),
              expected);
}

TEST(DumpText, LayoutLineGivesNamesAndPositions)
{
    std::vector<FieldLayout> layout;
    // 39x is read as 39, and the comma after 50 ends the layout, so the words 3 columns are not
    // taken for another field. The second argument is the number of fields the layout has to
    // supply.
    ASSERT_EQ(parseLayoutLine("fname 1 32 category 34 39x mslink 41 50, 3 columns", 3, layout),
              LayoutParse::Ok);
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[1].name, "category");
    EXPECT_EQ(layout[1].first, 34);
    EXPECT_EQ(layout[1].last, 39);
    EXPECT_EQ(layout[2].last, 50);
    // the comma ends the layout
    EXPECT_EQ(parseLayoutLine("a 1 2, b 3 4", 2, layout), LayoutParse::TooShort);
    // Positions are 32-bit: a memo column ends far past 32767.
    ASSERT_EQ(parseLayoutLine("m 6 1000005", 1, layout), LayoutParse::Ok);
    EXPECT_EQ(layout[0].last, 1000005);
    // One more than the largest 32-bit value, 2147483647, must be reported and not wrap to a
    // negative column.
    EXPECT_EQ(parseLayoutLine("m 6 2147483648", 1, layout), LayoutParse::Overflow);
    EXPECT_EQ(leadingInteger32("2147483647"), 2147483647);
    EXPECT_EQ(leadingInteger32("99999x"), 99999);
    // Text without leading digits counts as 0, whereas a number too large gives no value at all,
    // so callers can tell the two apart.
    EXPECT_EQ(leadingInteger32("x1"), 0);
    EXPECT_EQ(leadingInteger32("99999999999"), std::nullopt);
}

TEST(DumpText, FieldsAreCutAndTrimmed)
{
    // In this line Main Street fills columns 3 to 13 and 12.5 fills columns 17 to 20. The cuts at
    // 1 to 15 and 16 to 40 therefore both include blanks that have to be trimmed.
    std::string_view line = "  Main Street   12.5";
    EXPECT_EQ(cutField(line, {"a", 1, 15}), "Main Street");
    EXPECT_EQ(cutField(line, {"b", 16, 40}), "12.5"); // past the line's end
    EXPECT_EQ(cutField(line, {"c", 30, 40}), "");
    // Columns count from 1, so a field that starts at 0 yields nothing, not the first two
    // characters.
    EXPECT_EQ(cutField(line, {"d", 0, 2}), "");
}

TEST(DumpText, ValuesAreConvertedByFieldType)
{
    struct Case {
        jet::FieldType type;
        const char* text;
        bool isNull;
        const char* value;
    };
    // Empty text is null for integers and dates, but for Text and Byte it is passed on as empty.
    // Numeric types keep the longest leading number, so 12.50kg gives 12.50, and text without one
    // gives 0. In a date only the first colon becomes a blank; a memo keeps its colons.
    const Case cases[] = {
        {jet::FieldType::Integer, "", true, ""},
        {jet::FieldType::Long, "42", false, "42"},
        {jet::FieldType::Double, "12.50kg", false, "12.50"},
        {jet::FieldType::Double, "-3.5e2x", false, "-3.5e2"},
        {jet::FieldType::Single, "abc", false, "0"},
        {jet::FieldType::Currency, "5.", false, "5"},
        {jet::FieldType::Double, "-.25", false, "-.25"},
        {jet::FieldType::DateTime, "", true, ""},
        {jet::FieldType::DateTime, "05/17/1998:13:45:00", false, "05/17/1998 13:45:00"},
        {jet::FieldType::DateTime, "05/17/1998", false, "05/17/1998"},
        {jet::FieldType::Text, "", false, ""},
        {jet::FieldType::Memo, "a:b", false, "a:b"},
        {jet::FieldType::Boolean, "1", false, "1"},
        {jet::FieldType::Byte, "", false, ""},
    };
    for (const Case& c : cases) {
        // The result is a view, so scratch is declared outside the call and stays alive until the
        // comparison.
        std::string scratch;
        std::string_view value;
        bool hasValue = convertValue(c.type, c.text, scratch, value);
        EXPECT_EQ(!hasValue, c.isNull) << c.text;
        // For a null the function only returns false, and the view is not looked at.
        if (hasValue) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ConversionLogFormat, ElapsedTimeInSecondsMinutesOrHours)
{
    EXPECT_EQ(formatElapsed(0), "0.00 seconds.");
    EXPECT_EQ(formatElapsed(59), "59.00 seconds.");
    EXPECT_EQ(formatElapsed(60), "1.00 minutes");
    EXPECT_EQ(formatElapsed(90), "1.50 minutes");
    // 3599 / 60 is 59.983, still shown in minutes; hours begin at 3600.
    EXPECT_EQ(formatElapsed(3599), "59.98 minutes");
    EXPECT_EQ(formatElapsed(7200), "2.00 hours");
    // 432000 seconds are five days, but hours are the largest unit, so they show as 120.
    EXPECT_EQ(formatElapsed(36000 * 12), "120.00 hours");
    // Halves of a hundredth are rounded up, also where binary fractions fall short.
    EXPECT_EQ(formatElapsed(3618), "1.01 hours"); // 1.005
    EXPECT_EQ(formatElapsed(3617), "1.00 hours"); // 1.00472
    EXPECT_EQ(formatElapsed(5418), "1.51 hours"); // 1.505
}

TEST(ConversionLogFormat, GeneralDateLeavesOutMidnight)
{
    // Builds the time in the local zone, as the formatter shows it, so the test holds in whatever
    // zone it runs. The -1 lets mktime work out daylight saving time for the date.
    auto local = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&tm));
    };
    EXPECT_EQ(formatGeneralDate(local(2026, 12, 31, 5, 48, 52)), "12/31/2026 5:48:52 AM");
    EXPECT_EQ(formatGeneralDate(local(1998, 5, 7, 13, 5, 0)), "5/7/1998 1:05:00 PM");
    EXPECT_EQ(formatGeneralDate(local(1998, 5, 7, 12, 0, 0)), "5/7/1998 12:00:00 PM");
    // One second after midnight still shows a time, with hour 0 written as 12 AM. Only exactly
    // 0:00:00 leaves the date alone.
    EXPECT_EQ(formatGeneralDate(local(1998, 5, 7, 0, 0, 1)), "5/7/1998 12:00:01 AM");
    EXPECT_EQ(formatGeneralDate(local(1998, 5, 7, 0, 0, 0)), "5/7/1998");
}

TEST(CommandLine, ExactlyThreeWordsWithoutBlanks)
{
    auto ok = parseCommandLine({"a.dmp", "b.mdb", "c.log"});
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->databasePath, "b.mdb");
    EXPECT_FALSE(parseCommandLine({"a.dmp", "b.mdb"}));
    EXPECT_FALSE(parseCommandLine({"a.dmp", "b.mdb", "c.log", "d"}));
    // A blank inside a word is refused even though the shell delivered it as one argument, and so
    // is an empty word below.
    EXPECT_FALSE(parseCommandLine({"/data/my dump.dmp", "b.mdb", "c.log"}));
    EXPECT_FALSE(parseCommandLine({"a.dmp", "", "c.log"}));
    // The folder and an .exe ending are removed from the program's name before .EXE is added, so
    // the ending does not appear twice.
    EXPECT_EQ(usageText("/opt/plenvia/bin/Trx2Mdb"),
              "Usage:  Trx2Mdb.EXE  trx_file.DMP  output.MDB  output.LOG");
    EXPECT_EQ(usageText("trx2mdb.exe"), "Usage:  trx2mdb.EXE  trx_file.DMP  output.MDB  output.LOG");
}

TEST(MainFormNames, DerivedFromTheTextBeforeTheFirstDot)
{
    EXPECT_EQ(derivedBaseName("/data/roads.dmp"), "/data/roads");
    EXPECT_EQ(derivedBaseName("/data/v1.2/roads.dmp"), "/data/v1"); // the first dot is in a folder name
    EXPECT_EQ(derivedBaseName("a.dmp"), ""); // one-letter name: dot at the 2nd character
    EXPECT_EQ(derivedBaseName("ab.dmp"), "ab");
    // Without a dot there is nothing to cut at, and the result is empty, not the whole name.
    EXPECT_EQ(derivedBaseName("roads"), "");
}

TEST(DumpText, Cp1252BecomesUtf8)
{
    // Plain ASCII is the same in both encodings. The function then returns false and leaves out
    // alone, so the caller has to go on using its input.
    std::string out = "untouched";
    EXPECT_FALSE(cp1252ToUtf8("plain ascii", out));
    EXPECT_EQ(out, "untouched");
    ASSERT_TRUE(cp1252ToUtf8("\x80 \xe9\x9f\xff", out));
    // 0x80 and 0x9f fall in the range where code page 1252 differs from Latin-1. They become the
    // euro sign, three bytes in UTF-8, and a capital Y with diaeresis.
    EXPECT_EQ(out, "\xe2\x82\xac \xc3\xa9\xc5\xb8\xc3\xbf");
}

TEST(LineReader, LineEndsLongLinesAndTheLastLine)
{
    testsupport::TempDir dir;
    std::string path = dir / "lines.txt";
    std::string longLine(2'500'000, 'x'); // longer than the read buffer
    testsupport::writeFile(path, "one\r\ntwo\n\n" + longLine + "\r\nlast");
    LineReader reader;
    ASSERT_TRUE(reader.open(path));
    // The size counts the file's bytes with line ends: 5 for one, 4 for two, 1 for the empty line,
    // 2 after the long line and 4 for last, 16 in all.
    EXPECT_EQ(reader.size(), static_cast<std::int64_t>(16 + longLine.size()));
    std::vector<std::string> lines;
    // A view into the reader's data, so each line is copied into a string before the next is read.
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], longLine);
    // The last line counts even without a line end, just as the empty line in the middle does.
    EXPECT_EQ(lines[4], "last");
    EXPECT_FALSE(reader.open(dir / "missing"));
    EXPECT_FALSE(reader.open(dir.path().string())); // a folder is not a dump
}
