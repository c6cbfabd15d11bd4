/*
 * Builds the sample database at a given path through the engine's own interface: tables are
 * created by SQL, rows are appended, and the file is closed so that other programs can read it.
 * Each table strains a different part of the format, from extreme values of every column type to a
 * row, a definition and a table too large for the simple layout. Some indexes are created over
 * existing rows and others before the rows arrive, so both ways of filling them are used. All
 * values are fixed or computed from their position, which lets a test work out what it expects to
 * read.
 */
#include "SampleDatabase.h"

#include "TestSupport.h"

namespace jet::test {

// Gives n lowercase letters that depend only on n and seed: pattern(5, 1) is "bipwd". The step of
// 7 visits all 26 letters before repeating, so neighbours differ and a shifted or lost piece
// shows. Seeds that differ by a multiple of 26 give the same text.
std::string pattern(std::size_t n, int seed)
{
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = char('a' + (i * 7 + std::size_t(seed)) % 26);
    return s;
}

void buildSampleDatabase(const std::string& path)
{
    std::unique_ptr<Database> db;
    // A fatal failure inside the helper only returns from the helper; this wrapper stops here too,
    // before db is used.
    ASSERT_NO_FATAL_FAILURE(createDatabaseWith(
        path,
        {"CREATE TABLE AllTypes (id long not null, t text(255), ch char(10), b byte, s smallint, l integer, "
         "c money, f real, d float, dt datetime, y bit, bin binary(8), m memo, ole longbinary, req text(20))"},
        db));
    // Columns are counted from 0, so 14 is req, the last one. Every row below therefore gives it a
    // value.
    JET_ASSERT_OK(db->setFieldRequired("AllTypes", 14, true));
    // Rows 1 and 3 hold the limits of the integer types, row 2 sets empty strings beside explicit
    // nulls, and rows 3 to 5 leave columns out, which must also read back as null. Dates are given
    // in several notations to exercise their parsing.
    appendRows(*db, "AllTypes",
               {
                   {{"id", "1"},
                    {"t", "Hello, World"},
                    {"ch", "abc"},
                    {"b", "255"},
                    {"s", "-32768"},
                    {"l", "2147483647"},
                    {"c", "1234.5678"},
                    {"f", "1.5"},
                    {"d", "3.141592653589793"},
                    {"dt", "1997-05-12 10:30:15"},
                    {"y", "True"},
                    {"bin", "ABCDEFGH"},
                    {"m", pattern(60, 1)},
                    {"ole", "ole-bytes"},
                    {"req", "r1"}},
                   {{"id", "2"},
                    {"t", ""},
                    {"ch", std::nullopt},
                    {"b", std::nullopt},
                    {"s", std::nullopt},
                    {"l", std::nullopt},
                    {"c", std::nullopt},
                    {"f", std::nullopt},
                    {"d", std::nullopt},
                    {"dt", std::nullopt},
                    {"y", std::nullopt},
                    {"bin", std::nullopt},
                    {"m", ""},
                    {"ole", std::nullopt},
                    {"req", "r2"}},
                   {{"id", "3"},
                    {"t", std::string(255, 'z')},
                    {"b", "0"},
                    {"s", "32767"},
                    {"l", "-2147483648"},
                    {"c", "-0.0001"},
                    {"d", "-1e300"},
                    {"dt", "12/31/1899"},
                    {"y", "0"},
                    {"m", pattern(2000, 2)},
                    {"req", "r3"}},
                   {{"id", "4"},
                    {"dt", "1899-12-29 06:00:00"},
                    {"m", pattern(100000, 3)},
                    {"ole", pattern(3000, 4)},
                    {"req", "r4"}},
                   {{"id", "5"},
                    {"t", "\xC3\x9Cn\xC3\xAF"
                          "c\xC3\xB6"
                          "d\xC3\xA9 \xE2\x82\xAC"},
                    {"dt", "12-May-1997 4:05 PM"},
                    {"c", "0"},
                    {"req", "r5"}},
               });
    // These three indexes are built from the rows already stored, null keys included.
    JET_ASSERT_OK(db->execute("CREATE UNIQUE INDEX PrimaryKey ON AllTypes (id) WITH PRIMARY"));
    JET_ASSERT_OK(db->execute("CREATE INDEX ByText ON AllTypes (t DESC)"));
    JET_ASSERT_OK(db->execute("CREATE INDEX ByLongDate ON AllTypes (l, dt)"));

    // ---- a row longer than 256 bytes: its offsets need the jump table
    std::string ddl = "CREATE TABLE Wide (n long";
    for (int i = 0; i < kWideColumns; ++i) ddl += ", c" + std::to_string(i) + " text(50)";
    JET_ASSERT_OK(db->execute(ddl + ")"));
    std::vector<Row> wide;
    for (int r = 0; r < 3; ++r) {
        Row row{{"n", std::to_string(r)}};
        // Row 1 gets a null in every fifth column, so its offsets include empty values between
        // filled ones. The texts are 44 to 50 letters long and just fit text(50).
        for (int i = 0; i < kWideColumns; ++i)
            row["c" + std::to_string(i)] = (r == 1 && i % 5 == 0)
                                               ? std::nullopt
                                               : std::optional<std::string>(pattern(50 - (i % 7), i + r));
        wide.push_back(row);
    }
    appendRows(*db, "Wide", wide);

    // ---- many columns: the table definition continues on further pages
    ddl = "CREATE TABLE ManyColumns (";
    // The long column names are what makes the definition grow past one page; the types alternate
    // between text and long.
    for (int i = 0; i < kManyColumns; ++i)
        ddl +=
            (i ? ", column_number_" : "column_number_") + std::to_string(i) + (i % 2 ? " long" : " text(8)");
    JET_ASSERT_OK(db->execute(ddl + ")"));
    JET_ASSERT_OK(db->execute("CREATE INDEX ByFirst ON ManyColumns (column_number_0)"));
    Row many;
    for (int i = 0; i < kManyColumns; ++i)
        many["column_number_" + std::to_string(i)] =
            i % 2 ? std::to_string(i * 1000) : "v" + std::to_string(i);
    appendRows(*db, "ManyColumns", {many});

    // ---- a large table: more pages than one inline usage map covers
    JET_ASSERT_OK(db->execute("CREATE TABLE Big (id long, name text(40), v double)"));
    // Created while the table is empty, so both indexes have to take in every row appended below.
    JET_ASSERT_OK(db->execute("CREATE UNIQUE INDEX BigId ON Big (id)"));
    JET_ASSERT_OK(db->execute("CREATE INDEX BigName ON Big (name)"));
    {
        // The inner scope destroys the recordset before the database is closed.
        std::unique_ptr<Recordset> rs;
        JET_ASSERT_OK(db->openAppendRecordset("Big", rs));
        for (int i = 0; i < kBigRows; ++i) {
            JET_ASSERT_OK(rs->addNew());
            JET_ASSERT_OK(rs->setField("id", std::to_string(i)));
            // Ids arrive in rising order, but the names jump about: row 1 gets "name 7919" and row
            // 2 "name 15838". The name index thus receives its keys out of order.
            JET_ASSERT_OK(
                rs->setField("name", "name " + std::to_string((i * 7919) % kBigRows) + " " + pattern(20, i)));
            JET_ASSERT_OK(rs->setField("v", std::to_string(i) + ".25"));
            JET_ASSERT_OK(rs->update());
        }
    }
    // Has to come last: the readers open the file on their own and need everything written out.
    JET_ASSERT_OK(db->close());
}

} // namespace jet::test
