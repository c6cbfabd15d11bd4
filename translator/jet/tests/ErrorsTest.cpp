// Bad input to the engine: each is refused with the engine's error number
// and description, nothing else changes, and the file stays readable.
#include "TestSupport.h"

#include "jet/FileReader.h"

namespace jet::test {
namespace {

// Drives the engine through its public calls with input it must refuse, then checks that the file
// holds just what was accepted. The fixture creates a database with one table T, a required field
// and a unique index, and its tests provoke errors against these. The other tests build their own
// files for creation errors, stored queries, a second connection and damaged bytes. Databases are
// closed before mdb-tools or FileReader look at the file, so the results are checked by code other
// than the one that wrote them.
class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_ / "errors.mdb";
        // A fatal assertion inside the helper returns from the helper alone, and this wrapper
        // makes SetUp stop too instead of going on with a null db_.
        ASSERT_NO_FATAL_FAILURE(createDatabaseWith(
            path_, {"CREATE TABLE T (n long, code text(5), d datetime, req text(10))"}, db_));
        // Fields are numbered from 0, so 3 is req.
        JET_ASSERT_OK(db_->setFieldRequired("T", 3, true));
        JET_ASSERT_OK(db_->execute("CREATE UNIQUE INDEX ByN ON T (n)"));
    }

    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
    testsupport::TempDir dir_{"jet"};
    std::string path_;
    std::unique_ptr<Database> db_;
};

TEST_F(ErrorsTest, StatementsRefusedWithTheEngineError)
{
    // The descriptions are written out here so that the wording and the names filled into it are
    // checked as well. The cases on T and ByN depend on what SetUp created.
    const std::pair<const char*, Status> cases[] = {
        {"ALTER TABLE T ADD COLUMN x long",
         Status{3129,
                "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."}},
        {"CREATE TABLE U (a varchar2(10))", Status{3292, "Syntax error in field definition."}},
        {"CREATE TABLE U (a long", Status{3290, "Syntax error in CREATE TABLE statement."}},
        {"CREATE TABLE T (a long)", Status{3010, "Table 'T' already exists."}},
        {"CREATE INDEX i ON Nowhere (a)", Status{3371, "Can't find table or constraint."}},
        {"CREATE INDEX i ON T (nothere)", Status{3265, "Item not found in this collection."}},
        {"CREATE INDEX ByN ON T (code)", Status{3375, "Table 'T' already has an index named 'ByN'."}},
        {"CREATE INDEX i ON T (n, n)", Status{3191, "Can't define field more than once."}},
    };
    for (const auto& [sql, expected] : cases) {
        const Status s = db_->execute(sql);
        EXPECT_EQ(s.number, expected.number) << sql;
        EXPECT_EQ(s.description, expected.description) << sql;
    }
    TableDef def;
    // The number for a missing table depends on the call: 3265 here, 3078 when opening a recordset
    // and 3371 from CREATE INDEX above.
    EXPECT_EQ(db_->tableDef("Nowhere", def).number, 3265);
    std::unique_ptr<Recordset> rs;
    const Status missing = db_->openAppendRecordset("Nowhere", rs);
    EXPECT_EQ(missing.number, 3078);
    EXPECT_EQ(missing.description,
              "The Microsoft Jet database engine cannot find the input table or query 'Nowhere'.  "
              "Make sure it exists and that its name is spelled correctly.");
    JET_ASSERT_OK(db_->close());
    // A listing of T alone shows that the refused CREATE TABLE statements for U left no table
    // behind.
    EXPECT_EQ(testsupport::runProgram({"mdb-tables", "-1", path_}).standardOutput, "T\n");
}

TEST_F(ErrorsTest, ValuesAndRecordsRefusedRowByRow)
{
    std::unique_ptr<Recordset> rs;
    JET_ASSERT_OK(db_->openAppendRecordset("T", rs));
    // There is no record to store before addNew, so update is refused.
    EXPECT_EQ(rs->update().number, 3020);

    // A value of the wrong type: the field stays unset, the record goes on.
    JET_ASSERT_OK(rs->addNew());
    EXPECT_EQ(rs->setField("n", "twelve").number, 3421);
    // 31 can't be a month in either order, so the day-first reading doesn't rescue this date.
    EXPECT_EQ(rs->setField("d", "31/31/1999").number, 3421);
    EXPECT_EQ(rs->setField("code", "toolong").number, 3163);
    EXPECT_EQ(rs->setField("n", "99999999999").number, 3349);
    EXPECT_EQ(rs->setField("nothere", "1").number, 3265);
    JET_ASSERT_OK(rs->setField("req", "a"));
    // The null n is accepted although ByN is unique.
    JET_ASSERT_OK(rs->update()); // stored with n, code and d null

    JET_ASSERT_OK(rs->addNew());
    JET_ASSERT_OK(rs->setField("n", "1"));
    JET_ASSERT_OK(rs->setField("req", "b"));
    JET_ASSERT_OK(rs->update());

    // A duplicate in the unique index and a null in a required field: the
    // record is refused and dropped.
    JET_ASSERT_OK(rs->addNew());
    JET_ASSERT_OK(rs->setField("n", "1"));
    JET_ASSERT_OK(rs->setField("req", "c"));
    const Status dup = rs->update();
    EXPECT_EQ(dup.number, 3022);
    EXPECT_EQ(dup.description.substr(0, 60), "The changes you requested to the table were not successful b");
    // A new record can be started straight away, because the refused update has already dropped
    // the old one.
    JET_ASSERT_OK(rs->addNew());
    JET_ASSERT_OK(rs->setField("n", "2"));
    const Status required = rs->update();
    EXPECT_EQ(required.number, 3314);
    EXPECT_EQ(required.description,
              "The field 'req' can't contain a Null value because the Required property for this "
              "field is set to True.  Enter a value in this field.");

    JET_ASSERT_OK(rs->addNew());
    JET_ASSERT_OK(rs->setField("n", "3"));
    // An empty text is accepted, and the export below prints nothing for it, just as for a code
    // that was never set.
    JET_ASSERT_OK(rs->setField("code", ""));
    JET_ASSERT_OK(rs->setField("req", "d"));
    JET_ASSERT_OK(rs->update());
    JET_ASSERT_OK(rs->close());

    // An index that the stored rows would break is refused as a whole.
    JET_ASSERT_OK(db_->execute("CREATE TABLE Dups (k long)"));
    appendRows(*db_, "Dups", {{{"k", "5"}}, {{"k", "5"}}});
    EXPECT_EQ(db_->execute("CREATE UNIQUE INDEX k ON Dups (k)").number, 3022);
    // Using the name k again shows that the refused unique index left nothing behind, as a name
    // already taken would give 3375.
    JET_ASSERT_OK(db_->execute("CREATE INDEX k ON Dups (k)"));

    JET_ASSERT_OK(db_->close());
    EXPECT_EQ(db_->execute("CREATE TABLE X (a long)").number, 3420);

    const testsupport::ProgramResult r = testsupport::runProgram({"mdb-export", "-H", "-d", "|", path_, "T"});
    ASSERT_EQ(r.exitStatus, 0) << r.standardError;
    // The second record with n = 1 and the one with n = 2 were refused, so three rows remain, in
    // the order they were stored.
    EXPECT_EQ(splitLines(r.standardOutput), (std::vector<std::string>{"|||\"a\"", "1|||\"b\"", "3|||\"d\""}));
    std::unique_ptr<FileReader> reader;
    JET_ASSERT_OK(FileReader::open(path_, reader));
    ReadTable t;
    JET_ASSERT_OK(reader->table("T", t));
    EXPECT_EQ(t.rowCount, 3u);
}

TEST(DatabaseFileErrors, CreateRefusesExistingFilesAndMissingFolders)
{
    testsupport::TempDir dir{"jet"};
    const std::string path = dir / "exists.mdb";
    testsupport::writeFile(path, "keep me");
    std::unique_ptr<Database> db;
    const Status exists = createDatabase(path, kLocale, db);
    EXPECT_EQ(exists.number, 3204);
    EXPECT_EQ(exists.description, "Database already exists.");
    // The refusal must come before anything is written, so the existing content survives.
    EXPECT_EQ(testsupport::readFile(path), "keep me");
    EXPECT_EQ(createDatabase(dir / "no/such/folder.mdb", kLocale, db).number, 3044);
    // This path is free and its folder exists, so the refusal comes from the locale string.
    EXPECT_EQ(createDatabase(dir / "other.mdb", ";LANGID=0x0407;CP=1252;COUNTRY=0", db).number, 3001);
    std::unique_ptr<FileReader> reader;
    EXPECT_EQ(FileReader::open(path, reader).number, 3343);
}

TEST(StoredQueries, CreateSetExecuteDelete)
{
    testsupport::TempDir dir{"jet"};
    const std::string path = dir / "queries.mdb";
    std::unique_ptr<Database> db;
    ASSERT_NO_FATAL_FAILURE(createDatabaseWith(path, {"CREATE TABLE T (a long, b text(10))"}, db));
    JET_ASSERT_OK(db->createQuery("Append TRX Data", ""));
    EXPECT_EQ(db->createQuery("Append TRX Data", "").number, 3012);
    JET_ASSERT_OK(db->setQuerySql("Append TRX Data", "create unique index ia on T (a)"));
    std::string sql;
    JET_ASSERT_OK(db->querySql("Append TRX Data", sql));
    EXPECT_EQ(sql, "create unique index ia on T (a)");
    JET_ASSERT_OK(db->executeQuery("Append TRX Data"));
    // Storing SQL does not check that its table exists; the missing one is reported when the query
    // is executed.
    JET_ASSERT_OK(db->setQuerySql("Append TRX Data", "create index ib on Nowhere (b)"));
    EXPECT_EQ(db->executeQuery("Append TRX Data").number, 3371);
    EXPECT_EQ(db->setQuerySql("Other", "x").number, 3265);
    JET_ASSERT_OK(db->createQuery("Kept", "CREATE INDEX ib ON T (b)"));
    JET_ASSERT_OK(db->deleteQuery("Append TRX Data"));
    EXPECT_EQ(db->deleteQuery("Append TRX Data").number, 3265);
    JET_ASSERT_OK(db->close());

    // The query left behind is in the catalogue with its SQL.
    const testsupport::ProgramResult objects =
        testsupport::runProgram({"mdb-export", "-H", "-d", "|", path, "MSysObjects"});
    EXPECT_NE(objects.standardOutput.find("|\"Kept\"|5|"), std::string::npos) << objects.standardOutput;
    EXPECT_EQ(objects.standardOutput.find("Append TRX Data"), std::string::npos);
    const testsupport::ProgramResult queries =
        testsupport::runProgram({"mdb-export", "-H", "-d", "|", path, "MSysQueries"});
    EXPECT_NE(queries.standardOutput.find("|1||||\"CREATE INDEX ib ON T (b)\"|7"), std::string::npos)
        << queries.standardOutput;
    const testsupport::ProgramResult schema =
        testsupport::runProgram({"mdb-schema", "-T", "T", path, "postgres"});
    // The index built by executeQuery stays in the table after the query itself has been deleted.
    EXPECT_NE(schema.standardOutput.find("CREATE UNIQUE INDEX \"t_ia_idx\" ON \"t\" (\"a\");"),
              std::string::npos)
        << schema.standardOutput;
}

TEST(SecondConnection, SharesTheOpenDatabase)
{
    testsupport::TempDir dir{"jet"};
    const std::string path = dir / "shared.mdb";
    std::unique_ptr<Database> db, second;
    ASSERT_NO_FATAL_FAILURE(createDatabaseWith(path, {"CREATE TABLE T (a long, b text(10))"}, db));
    // The first connection is still open here, and changes made through the second must be visible
    // through it after the second has closed.
    JET_ASSERT_OK(openDatabase(path, second));
    JET_ASSERT_OK(second->setFieldRequired("T", 1, true));
    TableDef def;
    JET_ASSERT_OK(second->tableDef("T", def));
    ASSERT_EQ(def.fields.size(), 2u);
    EXPECT_EQ(def.fields[1].name, "b");
    EXPECT_EQ(def.fields[1].type, FieldType::Text);
    EXPECT_EQ(def.fields[1].size, 10);
    EXPECT_TRUE(def.fields[1].required);
    appendRows(*second, "T", {{{"a", "1"}, {"b", "x"}}});
    JET_ASSERT_OK(second->close());
    JET_ASSERT_OK(db->tableDef("T", def));
    EXPECT_TRUE(def.fields[1].required);
    JET_ASSERT_OK(db->close());
    EXPECT_NE(testsupport::runProgram({"mdb-schema", "-T", "T", path, "postgres"})
                  .standardOutput.find("\"b\"\t\t\tVARCHAR (10) NOT NULL"),
              std::string::npos);
    EXPECT_EQ(testsupport::runProgram({"mdb-export", "-H", path, "T"}).standardOutput, "1,\"x\"\n");
}

} // namespace
} // namespace jet::test

namespace jet::test {
namespace {

// A damaged file is refused or read, never read out of bounds: every page
// of a small database gets bytes changed, one place at a time.
TEST(DamagedFiles, PageReaderStaysInBounds)
{
    testsupport::TempDir dir{"jet"};
    const std::string good = dir / "good.mdb";
    {
        // The inner block destroys the Database before the file is read back.
        std::unique_ptr<Database> db;
        ASSERT_NO_FATAL_FAILURE(createDatabaseWith(
            good, {"CREATE TABLE T (n long, t text(50), m memo, d datetime)", "CREATE INDEX ByT ON T (t)"},
            db));
        // The 3000-byte memo is longer than a 2048-byte page, so it can't be stored on a single
        // one, while the 70-byte memo can.
        appendRows(*db, "T",
                   {{{"n", "1"}, {"t", "a"}, {"m", std::string(3000, 'm')}, {"d", "1997-01-01"}},
                    {{"n", "2"}, {"t", std::string(50, 'b')}, {"m", std::string(70, 'x')}}});
        JET_ASSERT_OK(db->close());
    }
    const std::string bytes = testsupport::readFile(good);
    ASSERT_EQ(bytes.size() % 2048, 0u);
    const std::string bad = dir / "bad.mdb";
    // The fixed seed makes each run damage the same places, so a failure can be repeated.
    unsigned seed = 1;
    int readable = 0, refused = 0;
    for (std::size_t page = 0; page < bytes.size() / 2048; ++page) {
        for (int k = 0; k < 24; ++k) {
            std::string copy = bytes;
            seed = seed * 1103515245u + 12345u;
            // The shift drops the low bits, which repeat quickly in this kind of generator, and
            // the remainder keeps the place within the page. The first seed becomes 1103527590,
            // which gives byte 1662 of page 0.
            const std::size_t at = page * 2048 + (seed >> 8) % 2048;
            // The XOR changes the byte whatever it was, but 0xFF and 0x00 may already be there, so
            // some copies can equal the original.
            copy[at] = char(k % 3 == 0 ? 0xFF : k % 3 == 1 ? 0x00 : copy[at] ^ 0x5A);
            testsupport::writeFile(bad, copy);
            std::unique_ptr<FileReader> reader;
            if (!FileReader::open(bad, reader)) {
                ++refused;
                continue;
            }
            bool ok = true;
            for (const CatalogEntry& e : reader->catalog()) {
                if (e.type != 1) continue;
                ReadTable t;
                std::vector<std::vector<ReadValue>> rows;
                // The && chain stops at the first failure, so readRows runs only with a table that
                // was read successfully.
                ok = ok && reader->table(e.name, t).ok() && reader->readRows(t, rows).ok();
            }
            // The conditional yields the counter itself, so the increment applies to whichever one
            // was chosen.
            ++(ok ? readable : refused);
        }
    }
    // Both outcomes must occur, or the damage would have been too weak or too strong to exercise
    // the reader.
    EXPECT_GT(readable, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace jet::test
