// Files this engine writes, read back by independent readers: mdbtools
// (mdb-ver, mdb-tables, mdb-schema, mdb-export), the mdb-reader package
// under node, the mdbtools ODBC driver through unixODBC, and our own page
// reader for what the others do not show (raw dates, index pages).
#include "SampleDatabase.h"
#include "TestSupport.h"

#include "jet/FileReader.h"
#include "jet/index/Index.h"

#include "testsupport/Odbc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace jet::test {
namespace {

// The database is built once and shared by every test through static members, so a test that
// changed the file would change what the later ones see. The expected values are those that
// buildSampleDatabase stores, and both must be edited together.
class SampleDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        path_ = *dir_ / "sample.mdb";
        buildSampleDatabase(path_);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    // Gives one string for each exported row, with no header line, fields parted by "|" and binary
    // values in hex. Splitting at line ends works because no sample value holds a newline, and the
    // plain joins in the tests rely on no value holding "|". A failed run is reported but still
    // returns its lines.
    static std::vector<std::string> exportRows(const std::string& table)
    {
        const testsupport::ProgramResult r = testsupport::runProgram(
            {"mdb-export", "-H", "-T", "%Y-%m-%d %H:%M:%S", "-d", "|", "-b", "hex", path_, table});
        EXPECT_EQ(r.exitStatus, 0) << r.standardError;
        return splitLines(r.standardOutput);
    }

    static inline TempDir* dir_ = nullptr;
    static inline std::string path_;
};

// User tables are compared as a whole list, in the order the builder creates them. The system
// tables show up only with -S and are just searched for, so further names in that listing do no
// harm.
TEST_F(SampleDatabaseTest, MdbtoolsSeesJet3AndTheTables)
{
    testsupport::ProgramResult ver = testsupport::runProgram({"mdb-ver", path_});
    EXPECT_EQ(ver.standardOutput, "JET3\n");
    testsupport::ProgramResult tables = testsupport::runProgram({"mdb-tables", "-1", path_});
    EXPECT_EQ(splitLines(tables.standardOutput),
              (std::vector<std::string>{"AllTypes", "Wide", "ManyColumns", "Big"}));
    testsupport::ProgramResult system = testsupport::runProgram({"mdb-tables", "-1", "-S", path_});
    for (const char* t : {"MSysObjects", "MSysACEs", "MSysQueries", "MSysRelationships"})
        EXPECT_NE(system.standardOutput.find(t), std::string::npos) << t;
}

// The NOT NULL on id comes from the DDL, the one on req from the later setFieldRequired call, and
// a boolean column shows it without either.
TEST_F(SampleDatabaseTest, MdbSchemaShowsTypesRequiredAndIndexes)
{
    const testsupport::ProgramResult r =
        testsupport::runProgram({"mdb-schema", "-T", "AllTypes", path_, "postgres"});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    const std::vector<std::string> expected = {
        "\t\"id\"\t\t\tINTEGER NOT NULL, ",
        "\t\"t\"\t\t\tVARCHAR (255), ",
        "\t\"ch\"\t\t\tVARCHAR (10), ",
        "\t\"b\"\t\t\tSMALLINT, ",
        "\t\"s\"\t\t\tINTEGER, ",
        "\t\"l\"\t\t\tINTEGER, ",
        "\t\"c\"\t\t\tNUMERIC(15,2), ",
        "\t\"f\"\t\t\tREAL, ",
        "\t\"d\"\t\t\tDOUBLE PRECISION, ",
        "\t\"dt\"\t\t\tTIMESTAMP WITHOUT TIME ZONE, ",
        "\t\"y\"\t\t\tBOOLEAN NOT NULL, ",
        "\t\"bin\"\t\t\tBYTEA, ",
        "\t\"m\"\t\t\tTEXT, ",
        "\t\"ole\"\t\t\tBYTEA, ",
        "\t\"req\"\t\t\tVARCHAR (20) NOT NULL",
        "CREATE INDEX \"alltypes_bylongdate_idx\" ON \"alltypes\" (\"l\", \"dt\");",
        "CREATE INDEX \"alltypes_bytext_idx\" ON \"alltypes\" (\"t\" DESC);",
        "ALTER TABLE \"alltypes\" ADD CONSTRAINT \"alltypes_pkey\" PRIMARY KEY (\"id\");",
    };
    const std::vector<std::string> lines = splitLines(r.standardOutput);
    // Each expected line is looked up on its own, so order and extra lines don't matter, but a
    // line must match in full, with its tabs and the trailing comma and space.
    for (const std::string& e : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << "missing: " << e << "\nin:\n"
                                                                         << r.standardOutput;
}

TEST_F(SampleDatabaseTest, MdbExportGivesEveryValue)
{
    const std::vector<std::string> rows = exportRows("AllTypes");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "1|\"Hello, World\"|\"abc\"|255|-32768|2147483647|1234.5678|1.5|3.141592653589793|"
                       "\"1997-05-12 10:30:15\"|1|\"4142434445464748\"|\"" +
                           pattern(60, 1) + "\"|\"6F6C652D6279746573\"|\"r1\"");
    // The empty text and memo of this row print just like its nulls, so this export can't tell
    // them apart; the mdb-reader test does. The null given for the boolean comes back as 0.
    EXPECT_EQ(rows[1], "2||||||||||0||||\"r2\"");
    EXPECT_EQ(rows[2], "3|\"" + std::string(255, 'z') +
                           "\"||0|32767|-2147483648|-0.0001||-1e+300|\"1899-12-31 00:00:00\"|0||\"" +
                           pattern(2000, 2) + "\"||\"r3\"");
    // Only the id and the long memo are checked here. The date of this row lies before the day
    // count's origin and is compared as a raw number in the own-reader test.
    EXPECT_EQ(rows[3].substr(0, 2), "4|");
    EXPECT_NE(rows[3].find("\"" + pattern(100000, 3) + "\""), std::string::npos);
    // The literal is split after \xAF and \xB6 because the letters that follow, c and d, are hex
    // digits and would be read as part of the escape.
    EXPECT_EQ(rows[4], "5|\"\xC3\x9Cn\xC3\xAF"
                       "c\xC3\xB6"
                       "d\xC3\xA9 \xE2\x82\xAC\"|||||0.0000|||\"1997-05-12 16:05:00\"|0||||\"r5\"");

    const std::vector<std::string> wide = exportRows("Wide");
    ASSERT_EQ(wide.size(), 3u);
    // Lengths run from 44 to 50 and the seed i + r shifts the text per column and row, so a value
    // read from a wrong offset shows. In row 1, column 0 is null and column 1 is pattern(49, 2),
    // which starts with "c".
    for (int r = 0; r < 3; ++r) {
        std::string expected = std::to_string(r);
        for (int i = 0; i < kWideColumns; ++i)
            expected +=
                (r == 1 && i % 5 == 0) ? "|" : "|\"" + pattern(std::size_t(50 - (i % 7)), i + r) + "\"";
        EXPECT_EQ(wide[std::size_t(r)], expected) << "row " << r;
    }

    const std::vector<std::string> many = exportRows("ManyColumns");
    ASSERT_EQ(many.size(), 1u);
    std::string expectedMany;
    // Even columns are quoted text and odd ones bare numbers, so the line starts
    // "v0"|1000|"v2"|3000.
    for (int i = 0; i < kManyColumns; ++i)
        expectedMany +=
            (i ? "|" : "") + (i % 2 ? std::to_string(i * 1000) : "\"v" + std::to_string(i) + "\"");
    EXPECT_EQ(many[0], expectedMany);

    const std::vector<std::string> big = exportRows("Big");
    ASSERT_EQ(big.size(), std::size_t(kBigRows));
    // Row 12345 is also the one with id 12345, since the export gives the rows in the order they
    // were appended. The .25 is exact in binary, so the double prints without rounding noise.
    EXPECT_EQ(big[12345], "12345|\"name " + std::to_string((12345 * 7919) % kBigRows) + " " +
                              pattern(20, 12345) + "\"|12345.25");
}

// In the script's output a value carries its kind: S for a string, F for a number, D for a date, B
// for a boolean, X for bytes in hex and a bare N for null. Currency arrives as a string, which
// keeps its four decimals.
TEST_F(SampleDatabaseTest, MdbReaderTellsEmptyFromNullAndReadsDatesExactly)
{
    const std::string modules = nodeModules();
    if (modules.empty()) GTEST_SKIP() << "mdb-reader is not installed in " << PLENVIA_NODE_MODULES;
    const std::string script =
        std::string(PLENVIA_SOURCE_DIR) + "/translator/jet/tests/read_with_mdb_reader.mjs";
    // ManyColumns is named last on purpose of the checks below: its single row is then the last
    // line of the output.
    const testsupport::ProgramResult r =
        testsupport::runProgram({"node", script, modules, path_, "AllTypes", "Wide", "Big", "ManyColumns"});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    const std::vector<std::string> lines = splitLines(r.standardOutput);
    ASSERT_GE(lines.size(), 20u);
    // This line follows the order of the catalogue, not that of the arguments, so ManyColumns
    // stands before Big here.
    EXPECT_EQ(lines[0], "TABLES AllTypes Wide ManyColumns Big");
    EXPECT_EQ(lines[1], "TABLE AllTypes 5");
    const std::vector<std::string> columns = {
        "COLUMN id long 4",   "COLUMN t text 255",    "COLUMN ch text 10",   "COLUMN b byte 1",
        "COLUMN s integer 2", "COLUMN l long 4",      "COLUMN c currency 8", "COLUMN f float 4",
        "COLUMN d double 8",  "COLUMN dt datetime 8", "COLUMN y boolean 0",  "COLUMN bin binary 8",
        "COLUMN m memo 0",    "COLUMN ole ole 0",     "COLUMN req text 20"};
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 17), columns);
    EXPECT_EQ(lines[17],
              "F:1\tS:\"Hello, World\"\tS:\"abc\"\tF:255\tF:-32768\tF:2147483647\tS:\"1234.5678\"\tF:1.5\t"
              "F:3.141592653589793\tD:1997-05-12T10:30:15.000Z\tB:true\tX:4142434445464748\tS:\"" +
                  pattern(60, 1) + "\"\tX:6f6c652d6279746573\tS:\"r1\"");
    // Here the empty text and the empty memo are S:"" while the null columns beside them are N.
    EXPECT_EQ(lines[18], "F:2\tS:\"\"\tN\tN\tN\tN\tN\tN\tN\tN\tB:false\tN\tS:\"\"\tN\tS:\"r2\"");
    EXPECT_EQ(lines[19], "F:3\tS:\"" + std::string(255, 'z') +
                             "\"\tN\tF:0\tF:32767\tF:-2147483648\tS:\"-0.0001\"\tN\t"
                             "F:-1e+300\tD:1899-12-31T00:00:00.000Z\tB:false\tN\tS:\"" +
                             pattern(2000, 2) + "\"\tN\tS:\"r3\"");
    EXPECT_NE(lines[20].find("\tS:\"" + pattern(100000, 3) + "\"\t"), std::string::npos);
    EXPECT_EQ(lines[21], "F:5\tS:\"\xC3\x9Cn\xC3\xAF"
                         "c\xC3\xB6"
                         "d\xC3\xA9 \xE2\x82\xAC\"\tN\tN\tN\tN\tS:\"0.0000\"\tN\tN\t"
                         "D:1997-05-12T16:05:00.000Z\tB:false\tN\tN\tN\tS:\"r5\"");
    // Only the table's header line with its row count is looked for; single values of Big are
    // checked by the other readers.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TABLE Big " + std::to_string(kBigRows)), lines.end());
    std::string many;
    for (int i = 0; i < kManyColumns; ++i)
        many +=
            (i ? "\t" : "") + (i % 2 ? "F:" + std::to_string(i * 1000) : "S:\"v" + std::to_string(i) + "\"");
    EXPECT_EQ(lines.back(), many);
}

// The ODBC driver registered by odbc-mdbtools; its library path where the
// name is not registered (a bare machine).
std::string mdbDriver()
{
    // The section header must be the whole line, in this spelling, to count as registered. The
    // first file that has it wins, and the driver is then used by name.
    for (const char* ini : {"/etc/odbcinst.ini", "/usr/local/etc/odbcinst.ini"}) {
        std::ifstream in(ini);
        std::string line;
        while (std::getline(in, line))
            if (line == "[MDBTools]") return "MDBTools";
    }
    // unixODBC also takes a library path as the driver, so the first of these that exists can
    // stand in for the name. An empty result means neither way worked.
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so",
                            "/usr/lib/aarch64-linux-gnu/odbc/libmdbodbc.so", "/usr/lib/odbc/libmdbodbc.so"})
        if (std::filesystem::exists(lib)) return lib;
    return {};
}

TEST_F(SampleDatabaseTest, OdbcSelectWithWhereThroughMdbtoolsDriver)
{
    const std::string driver = mdbDriver();
    // A missing driver fails the test, unlike a missing mdb-reader package, which only skips its
    // own.
    ASSERT_FALSE(driver.empty()) << "the mdbtools ODBC driver is not installed";
    testsupport::OdbcConnection odbc;
    std::string error;
    ASSERT_TRUE(odbc.connect("DRIVER=" + driver + ";DBQ=" + path_ + ";", error)) << error;
    // A failed query is reported with the driver's message and gives an empty result, so the
    // comparison around it fails too and the remaining queries still run.
    auto query = [&](const std::string& sql) {
        const std::optional<testsupport::OdbcConnection::Rows> rows = odbc.query(sql, error);
        EXPECT_TRUE(rows) << error;
        return rows.value_or(testsupport::OdbcConnection::Rows{});
    };
    EXPECT_EQ(query("SELECT id, t, l FROM AllTypes WHERE id = 1"),
              (std::vector<std::vector<std::string>>{{"1", "Hello, World", "2147483647"}}));
    EXPECT_EQ(query("SELECT id, v FROM Big WHERE id = 59999"),
              (std::vector<std::vector<std::string>>{{"59999", "59999.25"}}));
    // Wide holds n = 0, 1 and 2, so the condition must leave exactly one row.
    EXPECT_EQ(query("SELECT n FROM Wide WHERE n > 1"), (std::vector<std::vector<std::string>>{{"2"}}));
}

TEST_F(SampleDatabaseTest, OwnReaderSeesRawValuesAndReferenceUsageMap)
{
    std::unique_ptr<FileReader> reader;
    JET_ASSERT_OK(FileReader::open(path_, reader));
    EXPECT_EQ(reader->jetVersion(), 0);
    EXPECT_EQ(reader->sortOrder(), 0x0409);
    EXPECT_EQ(reader->codePage(), 1252);
    EXPECT_EQ(reader->databaseKey(), 0u);

    ReadTable all;
    JET_ASSERT_OK(reader->table("AllTypes", all));
    std::vector<std::vector<ReadValue>> rows;
    JET_ASSERT_OK(reader->readRows(all, rows));
    ASSERT_EQ(rows.size(), 5u);
    // The whole part counts days from 1899-12-30 and the fraction is the time of day without
    // regard to sign. 1899-12-29 is day -1 and 06:00 is a quarter day, which gives -1.25 and not
    // -0.75.
    EXPECT_DOUBLE_EQ(rows[3][9].real, -1.25); // 1899-12-29 06:00, counted as the engine does
    // 1997-05-12 is 35562 days after 1899-12-30, and 10:30:15 is 37815 of the day's 86400 seconds.
    EXPECT_DOUBLE_EQ(rows[0][9].real, 35562.0 + (10 * 3600 + 30 * 60 + 15) / 86400.0);
    EXPECT_EQ(rows[0][6].integer, 12345678);        // currency in 1/10000
    EXPECT_EQ(rows[3][13].bytes, pattern(3000, 4)); // long binary over two pages

    ReadTable many;
    JET_ASSERT_OK(reader->table("ManyColumns", many));
    EXPECT_GT(many.tdefPages.size(), 1u) << "definition on more than one page";
    EXPECT_EQ(many.columns.size(), std::size_t(kManyColumns));

    // The large table's pages are listed by a reference map (type 1).
    ReadTable big;
    JET_ASSERT_OK(reader->table("Big", big));
    EXPECT_GT(big.dataPages.size(), 1024u);
    std::vector<std::uint8_t> tdef;
    JET_ASSERT_OK(reader->readPage(big.tdefPage, tdef));
    // A four-byte little-endian pointer at byte 35 of the table definition: its low byte is a row
    // number and the upper three bytes are a page. A value of 0x0501 means row 1 on page 5. The
    // cast keeps the top byte from being shifted into a sign bit.
    const std::uint32_t used =
        tdef[35] | (tdef[36] << 8) | (tdef[37] << 16) | (std::uint32_t(tdef[38]) << 24);
    std::vector<std::uint8_t> mapPage;
    JET_ASSERT_OK(reader->readPage(used >> 8, mapPage));
    // The page's row offsets start at byte 10, two bytes each, so row 1 is found at bytes 12 and
    // 13. The mask drops the three top bits, which are not part of the offset.
    const std::size_t rowOffset =
        (mapPage[10 + 2 * (used & 0xFF)] | (mapPage[11 + 2 * (used & 0xFF)] << 8)) & 0x1FFF;
    EXPECT_EQ(mapPage[rowOffset], 1) << "reference usage map";
}

// Reads an index from its root through the index library's page reader and
// checks that it lists every row once, in key order, each pointing to a
// row whose values give that key.
TEST_F(SampleDatabaseTest, IndexPagesListEveryRowInKeyOrder)
{
    std::unique_ptr<FileReader> reader;
    JET_ASSERT_OK(FileReader::open(path_, reader));
    ReadTable big;
    JET_ASSERT_OK(reader->table("Big", big));
    // Has to stop the test when it fails, because the first index is used by position at the end.
    ASSERT_EQ(big.indexes.size(), 2u);
    std::vector<std::vector<ReadValue>> rows;
    JET_ASSERT_OK(reader->readRows(big, rows));

    // Adapts the file reader to the callback the index library walks pages with. A failed read
    // returns false before anything is copied to out.
    const index::PageReader fetch = [&](std::uint32_t page, index::Page& out) {
        std::vector<std::uint8_t> p;
        if (!reader->readPage(page, p)) return false;
        std::copy(p.begin(), p.end(), out.begin());
        return true;
    };
    for (const ReadIndex& idx : big.indexes) {
        SCOPED_TRACE(idx.name);
        // The walk starts at the root page and fetches the other pages through the callback; a
        // result without a value means it could not be completed.
        const auto entries = index::readIndexEntries(fetch, idx.rootPage);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), std::size_t(kBigRows));
        EXPECT_TRUE(std::is_sorted(entries->begin(), entries->end(), index::entryLess));
        // Spot checks: the entry's row holds the values its key encodes.
        for (std::size_t k = 0; k < entries->size(); k += 997) {
            const index::Entry& e = (*entries)[k];
            ReadTable one = big;
            // Narrowing the copied table to one page makes the position in pageRows equal to the
            // row number in the entry. This holds because Big is only ever appended to, so no row
            // was deleted or moved.
            one.dataPages = {e.page};
            std::vector<std::vector<ReadValue>> pageRows;
            JET_ASSERT_OK(reader->readRows(one, pageRows));
            ASSERT_LT(e.row, pageRows.size());
            // The index names its column by number, which is also the position of the value in the
            // row.
            const ReadValue& v = pageRows[e.row][std::size_t(idx.columns[0].first)];
            std::string key;
            // The key is encoded afresh from the stored value and must equal the entry's bytes.
            // Both indexes of Big have a single ascending column, so the name is enough to choose
            // between a long and a text key.
            if (idx.name == "BigId")
                key = index::encodeKey({{index::KeyType::Long, false}},
                                       {index::KeyValue{std::int64_t(v.integer)}});
            else
                key = index::encodeKey({{index::KeyType::Text, false}}, {index::KeyValue{v.bytes}});
            EXPECT_EQ(e.key, key) << "entry " << k;
        }
    }
    // Every index of every table, the system tables' own included, lists
    // each of its rows once (IgnoreNulls indexes leave out null keys).
    for (const CatalogEntry& e : reader->catalog()) {
        if (e.type != 1) continue;
        // No rows are read in this loop: the entries are counted against the row count that came
        // with the table's definition.
        ReadTable t;
        JET_ASSERT_OK(reader->table(e.name, t));
        for (const ReadIndex& idx : t.indexes) {
            const auto entries = index::readIndexEntries(fetch, idx.rootPage);
            ASSERT_TRUE(entries.has_value()) << e.name << "." << idx.name;
            EXPECT_TRUE(std::is_sorted(entries->begin(), entries->end(), index::entryLess))
                << e.name << "." << idx.name;
            if (!(idx.flags & 0x02)) {
                EXPECT_EQ(entries->size(), t.rowCount) << e.name << "." << idx.name;
            }
        }
    }
    // Indexes come back in the order they were created, and BigId was created first.
    EXPECT_EQ(big.indexes[0].name, "BigId");
    EXPECT_EQ(big.indexes[0].flags & 0x01, 0x01); // unique
}

} // namespace
} // namespace jet::test
