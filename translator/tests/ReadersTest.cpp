// The database that the sample dump gives, read back by independent readers:
// mdbtools (mdb-schema, mdb-prop, mdb-export), the npm package mdb-reader, and
// ODBC through the mdbtools driver. The conversion runs as the real program,
// unattended.

#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include "testsupport/Odbc.h"

#include <algorithm>
#include <sstream>

using namespace trxtest;

namespace {

// Converts the sample dump once for the whole suite, then has the tests read that one database
// with different tools and compare what they print with texts written out here. The suite's set-up
// runs the program and keeps its exit status and error text in static members; the set-up of a
// test asserts on them, so a failed conversion fails the tests with its cause. The tests only read
// the database, so their order does not matter. What one tool cannot show, such as a null against
// an empty text, another one does.
const std::string kProgram = std::string(PLENVIA_BINARY_DIR) + "/translator/Trx2Mdb";
const std::string kSample = std::string(PLENVIA_SOURCE_DIR) + "/samples/trx/roads.dmp";

// Holds the state shared by the tests. It is static because gtest makes a new fixture object for
// each test, while the conversion is to run once.
class ReadersTest : public ::testing::Test {
protected:
    // Runs before the first test of the suite and only stores the outcome; SetUp judges it.
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        // The runtime folder is the suite's own, so that a conversion running at the same time
        // does not meet this one at the program's one-copy lock.
        ProgramResult r = runProgram({{kProgram, kSample, *dir_ / "roads.mdb", *dir_ / "roads.log"},
                                      "",
                                      {"XDG_RUNTIME_DIR=" + dir_->str()}});
        exitCode_ = r.exitStatus;
        errors_ = r.standardError;
    }
    static void TearDownTestSuite()
    {
        // The folder must outlive the last test, since mdb() gives a path inside it.
        delete dir_;
        dir_ = nullptr;
    }
    // A fatal failure here makes gtest skip the test's body, so no reader is started on a missing
    // or partial database. Any text on standard error counts as a failure too, even with exit
    // status 0.
    void SetUp() override
    {
        ASSERT_EQ(exitCode_, 0) << errors_;
        ASSERT_EQ(errors_, "");
    }
    // Valid only between the suite's set-up and tear-down, as it dereferences dir_.
    static std::string mdb() { return *dir_ / "roads.mdb"; }

    // Runs a reader and returns its standard output. The check is an EXPECT because gtest's ASSERT
    // needs a function returning void; after a failure the caller goes on with whatever was
    // printed.
    static std::string run(const std::vector<std::string>& args)
    {
        ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitStatus, 0) << args[0] << ": " << r.standardError;
        return r.standardOutput;
    }

    static TempDir* dir_;
    // Starts at -1, which SetUp takes for a failure, so a conversion that never ran cannot pass
    // for a good one.
    static int exitCode_;
    static std::string errors_;
};

TempDir* ReadersTest::dir_ = nullptr;
int ReadersTest::exitCode_ = -1;
std::string ReadersTest::errors_;

// mdb-schema's column lines of one table, with runs of blanks made one blank.
std::vector<std::string> schemaColumns(const std::string& schema, const std::string& table)
{
    // Stays empty when the table is not found, so a missing table shows up as a failed comparison.
    std::vector<std::string> columns;
    bool inTable = false;
    for (std::string line : splitLines(schema)) {
        // The whole line must match, so a table whose name merely starts with the wanted one is
        // not taken.
        if (line == "CREATE TABLE [" + table + "]") {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // Ends at the close of the wanted table; without this the columns of the tables after it
        // would be added.
        if (line.rfind(");", 0) == 0) break;
        // Column lines carry a bracketed name; others, such as the opening parenthesis, are passed
        // over.
        if (line.find('[') == std::string::npos) continue;
        std::string squeezed;
        for (char c : line) {
            // Tabs become blanks first, then a blank is dropped at the start or after another
            // blank. A line of tab, "[lanes]", three tabs, "Integer, " thus gives "[lanes]
            // Integer, ", and the trimming below takes off the comma and the blank.
            if (c == '\t') c = ' ';
            if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
            squeezed += c;
        }
        while (!squeezed.empty() && (squeezed.back() == ' ' || squeezed.back() == ',')) squeezed.pop_back();
        columns.push_back(squeezed);
    }
    return columns;
}

} // namespace

TEST_F(ReadersTest, MdbSchemaShowsEveryTableColumnTypeAndRequiredFlag)
{
    std::string schema = run({"mdb-schema", "--not-null", mdb(), "access"});
    using V = std::vector<std::string>;
    // The lists are compared in order, so a column that moved, is missing or is extra fails as
    // well as a wrong type or flag.
    EXPECT_EQ(schemaColumns(schema, "feature"),
              (V{"[fname] Text (32) NOT NULL", "[category] Integer NOT NULL",
                 "[mslink] Long Integer NOT NULL", "[description] Text (64)"}));
    EXPECT_EQ(schemaColumns(schema, "mscatalog"),
              (V{"[tablename] Text (32) NOT NULL", "[entitynum] Long Integer NOT NULL",
                 "[screenform] Text (64)", "[reporttable] Text (64)", "[sqlreview] Text (240)",
                 "[fencefilter] Text (240)", "[dastable] Text (32)", "[formtable] Text (64)"}));
    // decimal(8,2) not null -> a required double; a yes/no field is never null in Jet.
    EXPECT_EQ(
        schemaColumns(schema, "roads"),
        (V{"[mslink] Long Integer NOT NULL", "[name] Text (40)", "[lanes] Integer", "[width] Double NOT NULL",
           "[length_m] Double", "[speed] Single", "[toll] Currency", "[paved] Boolean NOT NULL",
           "[class] Byte", "[opened] DateTime", "[remarks] Memo/Hyperlink (255)"}));
    EXPECT_EQ(schemaColumns(schema, "bridges"),
              (V{"[mslink] Long Integer NOT NULL", "[roadlink] Long Integer", "[name] Text (40)",
                 "[span_m] Double", "[built] DateTime", "[inspected] DateTime"}));
    EXPECT_EQ(schemaColumns(schema, "parcels"), (V{"[mslink] Long Integer NOT NULL", "[owner] Text (60)",
                                                   "[area_m2] Double", "[landuse] Text (20)"}));
    EXPECT_EQ(schemaColumns(schema, "hydrants"), (V{"[mslink] Long Integer NOT NULL", "[pressure] Single",
                                                    "[tested] DateTime", "[notes] Text (80)"}));

    EXPECT_EQ(schemaColumns(schema, "symbols"),
              (V{"[mslink] Long Integer NOT NULL", "[code] Binary", "[glyph] OLE (255)"}));

    // With -1 mdb-tables prints one name per line. The full list also shows that no further table
    // is listed.
    std::string tables = run({"mdb-tables", "-1", mdb()});
    EXPECT_EQ(splitLines(tables),
              (V{"feature", "mscatalog", "roads", "bridges", "parcels", "hydrants", "symbols"}));

    // Checks the Required property itself, apart from the NOT NULL that mdb-schema derives for the
    // same column.
    std::string props = run({"mdb-prop", mdb(), "roads"});
    EXPECT_NE(props.find("name: width\n\tRequired: yes"), std::string::npos) << props;
}

TEST_F(ReadersTest, MdbSchemaShowsEveryIndex)
{
    std::vector<std::string> indexes;
    // The two tests keep plain and unique indexes alike and drop the CREATE TABLE statements of
    // the same output.
    for (const std::string& line : splitLines(run({"mdb-schema", "--indexes", mdb(), "postgres"})))
        if (line.rfind("CREATE ", 0) == 0 && line.find(" INDEX ") != std::string::npos)
            indexes.push_back(line);
    // Sorting makes the result independent of the order in which the tool lists indexes. The
    // expected list has to be in sorted order too: "CREATE INDEX" comes before "CREATE UNIQUE
    // INDEX".
    std::sort(indexes.begin(), indexes.end());
    std::vector<std::string> expected{
        "CREATE INDEX \"roads_roads_name_idx\" ON \"roads\" (\"name\");",
        "CREATE UNIQUE INDEX \"feature_feature_mslink_idx\" ON \"feature\" (\"mslink\");",
        "CREATE UNIQUE INDEX \"mscatalog_mscatalog_table_idx\" ON \"mscatalog\" (\"tablename\");",
        "CREATE UNIQUE INDEX \"roads_roads_mslink_idx\" ON \"roads\" (\"mslink\");",
    };
    // Comparing whole lists also catches an index that should not be there.
    EXPECT_EQ(indexes, expected);
}

TEST_F(ReadersTest, MdbExportGivesEveryRow)
{
    // The date format is given so that the expected texts do not hang on the tool's default; a
    // date without a time shows as midnight.
    auto csv = [&](const std::string& table) {
        return run({"mdb-export", "-T", "%Y-%m-%d %H:%M:%S", mdb(), table});
    };
    EXPECT_EQ(csv("feature"), "fname,category,mslink,description\n"
                              "\"Road\",1,1,\"Road centre lines\"\n"
                              "\"Bridge\",1,2,\"Bridges and culverts\"\n"
                              "\"Parcel\",2,3,\"Land parcels\"\n"
                              "\"Hydrant\",3,4,\n");
    EXPECT_EQ(csv("mscatalog"),
              "tablename,entitynum,screenform,reporttable,sqlreview,fencefilter,dastable,formtable\n"
              "\"roads\",1,\"roads.frm\",,\"select * from roads\",,,\n"
              "\"bridges\",2,\"bridges.frm\",,\"select * from bridges\",,,\n"
              "\"parcels\",3,,,\"select * from parcels where area > 0\",,,\n"
              "\"hydrants\",4,,,,,,\n");
    // In row 2 toll and remarks both print as nothing, though toll is null and remarks an empty
    // text. The mdb-reader test below tells the two apart.
    EXPECT_EQ(csv("roads"),
              "mslink,name,lanes,width,length_m,speed,toll,paved,class,opened,remarks\n"
              "1,\"Main Street\",4,12.5,1523.75,50,0.0000,1,1,\"1998-05-17 13:45:00\",\"Resurfaced 1997\"\n"
              "2,\"Mill Lane\",2,6.25,310.2,30,,1,3,\"1989-11-02 00:00:00\",\n"
              "3,\"Quarry Road\",,5,,,1.2500,0,4,,\"Gravel; closed in winter\"\n"
              "4,\"Bypass\",4,14,4210,90,2.5000,1,1,\"2001-07-01 00:00:00\",\"Opened 2001, toll road\"\n");
    EXPECT_EQ(csv("bridges"),
              "mslink,roadlink,name,span_m,built,inspected\n"
              "1,1,\"Mill Race Bridge\",12.5,\"1921-06-30 00:00:00\",\"1996-03-14 09:30:00\"\n"
              "2,4,\"Bypass Viaduct\",184,,\"2000-10-01 16:05:30\"\n");
    // A table without rows still has to give its header line.
    EXPECT_EQ(csv("parcels"), "mslink,owner,area_m2,landuse\n");
    EXPECT_EQ(csv("hydrants"), "mslink,pressure,tested,notes\n"
                               "1,4.5,\"1998-04-22 08:00:00\",\"North side\"\n"
                               "2,,,\"Needs paint\"\n");
    // Binary values are printed in hex: "4142" is the two bytes that mdb-reader lists as 65 and
    // 66. In row 2 both values have no bytes, yet this tool prints nothing for code and a pair of
    // quotes for glyph.
    EXPECT_EQ(run({"mdb-export", "-b", "hex", mdb(), "symbols"}), "mslink,code,glyph\n"
                                                                  "1,\"4142\",\"524F41442D53594D424F4C\"\n"
                                                                  "2,,\"\"\n");
}

TEST_F(ReadersTest, MdbReaderSeesTypesNullsAndEmptyTexts)
{
    std::string script = std::string(PLENVIA_SOURCE_DIR) + "/translator/tests/data/read_mdb.cjs";
    // NODE_PATH lets the script find the mdb-reader package outside its own folder.
    ProgramResult r =
        runProgram({{"node", script, mdb()}, "", {"NODE_PATH=" + std::string(PLENVIA_NODE_MODULES)}});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    std::vector<std::string> got = splitLines(r.standardOutput);
    // A table gives one line of name:type:size for its columns, then one indented line per row.
    // Here null and "" are distinct, a currency is a text with four decimals, and a yes/no value
    // is true or false where mdb-export prints 1 or 0. The line of parcels is followed directly by
    // the next table, as it has no rows.
    std::vector<std::string> expected{
        "table feature fname:text:32 category:integer:2 mslink:long:4 description:text:64",
        "  \"Road\",1,1,\"Road centre lines\"", "  \"Bridge\",1,2,\"Bridges and culverts\"",
        "  \"Parcel\",2,3,\"Land parcels\"", "  \"Hydrant\",3,4,\"\"",
        "table mscatalog tablename:text:32 entitynum:long:4 screenform:text:64 reporttable:text:64 "
        "sqlreview:text:240 fencefilter:text:240 dastable:text:32 formtable:text:64",
        "  \"roads\",1,\"roads.frm\",\"\",\"select * from roads\",\"\",\"\",\"\"",
        "  \"bridges\",2,\"bridges.frm\",\"\",\"select * from bridges\",\"\",\"\",\"\"",
        "  \"parcels\",3,\"\",\"\",\"select * from parcels where area > 0\",\"\",\"\",\"\"",
        "  \"hydrants\",4,\"\",\"\",\"\",\"\",\"\",\"\"",
        "table roads mslink:long:4 name:text:40 lanes:integer:2 width:double:8 length_m:double:8 speed:float:4 "
        "toll:currency:8 paved:boolean:0 class:byte:1 opened:datetime:8 remarks:memo:0",
        "  1,\"Main Street\",4,12.5,1523.75,50,\"0.0000\",true,1,\"1998-05-17T13:45:00.000Z\",\"Resurfaced 1997\"",
        "  2,\"Mill Lane\",2,6.25,310.2,30,null,true,3,\"1989-11-02T00:00:00.000Z\",\"\"",
        "  3,\"Quarry Road\",null,5,null,null,\"1.2500\",false,4,null,\"Gravel; closed in winter\"",
        "  4,\"Bypass\",4,14,4210,90,\"2.5000\",true,1,\"2001-07-01T00:00:00.000Z\",\"Opened 2001, toll road\"",
        "table bridges mslink:long:4 roadlink:long:4 name:text:40 span_m:double:8 built:datetime:8 inspected:datetime:8",
        "  1,1,\"Mill Race Bridge\",12.5,\"1921-06-30T00:00:00.000Z\",\"1996-03-14T09:30:00.000Z\"",
        "  2,4,\"Bypass Viaduct\",184,null,\"2000-10-01T16:05:30.000Z\"",
        "table parcels mslink:long:4 owner:text:60 area_m2:double:8 landuse:text:20",
        "table hydrants mslink:long:4 pressure:float:4 tested:datetime:8 notes:text:80",
        "  1,4.5,\"1998-04-22T08:00:00.000Z\",\"North side\"", "  2,null,null,\"Needs paint\"",
        // binary fields take the text's bytes; an empty text gives no bytes, not null
        "table symbols mslink:long:4 code:binary:4 glyph:ole:0",
        "  1,{\"type\":\"Buffer\",\"data\":[65,66]},{\"type\":\"Buffer\",\"data\":[82,79,65,68,45,83,89,77,66,79,76]}",
        "  2,{\"type\":\"Buffer\",\"data\":[]},{\"type\":\"Buffer\",\"data\":[]}",
        "queries []", // the temporary query is gone
    };
    EXPECT_EQ(got, expected);
}

TEST_F(ReadersTest, OdbcThroughTheMdbtoolsDriverReadsTheRows)
{
    testsupport::OdbcConnection odbc;
    std::string error;
    // A fatal check, since the query below needs an open connection; the message shows what the
    // driver said.
    ASSERT_TRUE(odbc.connect("DRIVER={MDBTools};DBQ=" + mdb() + ";", error)) << error;
    const auto rows = odbc.query("SELECT mslink, name, lanes, width, opened FROM roads", error);
    // Must hold before rows is dereferenced.
    ASSERT_TRUE(rows) << error;

    ASSERT_EQ(rows->size(), 4u);
    const std::vector<std::string>& main = rows->at(0);
    // Guards the range of four columns and the access to main[4] that follow.
    ASSERT_EQ(main.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(main.begin(), main.begin() + 4),
              (std::vector<std::string>{"1", "Main Street", "4", "12.5"}));
    // Only the year is looked for, so the test does not depend on how the driver writes a date;
    // the other four columns are compared exactly.
    EXPECT_NE(main[4].find("1998"), std::string::npos) << main[4];
    // The query has no ORDER BY, so this relies on rows coming back in the order they were stored.
    // A null arrives as the text NULL, here for lanes and opened.
    EXPECT_EQ(rows->at(2), (std::vector<std::string>{"3", "Quarry Road", "NULL", "5", "NULL"}));
}
