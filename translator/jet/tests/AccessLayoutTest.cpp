// The parts of a database that Access 97 writes the same whatever the data:
// the access rights and catalogue rows of the objects every database holds,
// the table definitions' fixed fields and the header's entry table. A
// database of ours is compared with the Access 97 reference databases, and
// mdbtools reads those parts of ours back.
#include "TestSupport.h"

#include "jet/FileReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace jet::test {
namespace {

std::string hex(const std::string& bytes)
{
    std::string out;
    char b[3];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

std::vector<std::vector<ReadValue>> rowsOf(const FileReader& reader, const std::string& table)
{
    ReadTable t;
    std::vector<std::vector<ReadValue>> rows;
    EXPECT_TRUE(reader.table(table, t).ok()) << table;
    EXPECT_TRUE(reader.readRows(t, rows).ok()) << table;
    return rows;
}

// The object's name as the comparison calls it: the reference and we give
// user tables and queries other names and ids.
using Roles = std::map<std::string, std::string>;

std::string roleOf(const Roles& roles, const std::string& name)
{
    const auto it = roles.find(name);
    return it == roles.end() ? std::string() : it->second;
}

// Rights per object as "role sid acm inheritable", in row order, leaving
// out the Admins group of the workgroup Access ran in: its SID is long and
// made from the workgroup file, so it differs from one installation to the next.
std::vector<std::string> rights(const FileReader& reader, const Roles& roles)
{
    std::map<std::int64_t, std::string> names;
    for (const CatalogEntry& e : reader.catalog()) names[e.id] = e.name;
    std::vector<std::string> out;
    for (const auto& r : rowsOf(reader, "MSysACEs")) {
        const std::string role = roleOf(roles, names[r[0].integer]);
        if (role.empty() || r[1].bytes.size() > 2) continue;
        out.push_back(role + " " + hex(r[1].bytes) + " " + std::to_string(r[2].integer) + " " +
                      std::to_string(r[3].integer));
    }
    return out;
}

// MSysObjects rows as "role parent type owner flags" and which of the
// columns after Flags hold a value (LvProp's content is compared elsewhere).
std::set<std::string> objects(const FileReader& reader, const Roles& roles)
{
    std::set<std::string> out;
    for (const auto& r : rowsOf(reader, "MSysObjects")) {
        const std::string role = roleOf(roles, r[2].bytes);
        if (role.empty()) continue;
        std::string present;
        for (std::size_t c = 8; c < r.size(); ++c) present += c == 14 ? '.' : (r[c].null ? '-' : '+');
        out.insert(role + " " + std::to_string(r[1].integer) + " " + std::to_string(r[3].integer) + " " +
                   hex(r[6].bytes) + " " + std::to_string(r[7].integer) + " " + present);
    }
    return out;
}

const Roles& baseRoles()
{
    static const Roles roles = [] {
        Roles r;
        for (const char* n :
             {"Tables", "Databases", "Relationships", "MSysDb", "MSysObjects", "MSysACEs", "MSysQueries",
              "MSysRelationships", "Forms", "Reports", "Scripts", "Modules", "SysRel"})
            r[n] = n;
        return r;
    }();
    return roles;
}

// A table definition's bytes that do not depend on the data: the table
// type and counts, each column descriptor (without the fixed offset of a
// variable column, where Access leaves whatever its buffer held), each
// real index's columns and flags, and the logical index descriptors.
struct TdefShape {
    std::string counts;
    std::vector<std::string> columns;
    std::vector<std::string> realIndexes;
    std::vector<std::string> logicalIndexes;
    std::vector<int> longValueColumns; // in the order the maps are listed
};

std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

TdefShape shapeOf(const FileReader& reader, std::uint32_t page)
{
    std::vector<std::uint8_t> b, next;
    EXPECT_TRUE(reader.readPage(page, b).ok());
    for (std::uint32_t p = le(b, 4, 4); p != 0; p = le(next, 4, 4)) {
        EXPECT_TRUE(reader.readPage(p, next).ok());
        b.insert(b.end(), next.begin() + 8, next.end());
    }
    TdefShape s;
    s.counts = hex(std::string(b.begin() + 0x14, b.begin() + 0x23));
    const std::size_t columns = le(b, 0x19, 2), logical = le(b, 0x1b, 4), real = le(b, 0x1f, 4);
    // Each real index's first count: the table's rows, 0 in system tables.
    for (std::size_t i = 0; i < real; ++i)
        s.counts += " " + std::to_string(le(b, 0x2b + 8 * i, 4) == (b[0x14] == 0x53 ? 0 : le(b, 0x0c, 4)));
    std::size_t at = 0x2b + 8 * real;
    for (std::size_t c = 0; c < columns; ++c, at += 18) {
        std::string d(b.begin() + long(at), b.begin() + long(at) + 18);
        if (!(b[at + 13] & 0x01)) d[14] = d[15] = 0;
        s.columns.push_back(hex(d));
    }
    for (std::size_t c = 0; c < columns; ++c) at += 1 + b[at];
    for (std::size_t i = 0; i < real; ++i, at += 39) {
        std::string d;
        for (std::size_t k = 0; k < 10; ++k)
            if (le(b, at + 3 * k, 2) != 0xFFFF)
                d += hex(std::string(b.begin() + long(at + 3 * k), b.begin() + long(at + 3 * k + 3)));
        s.realIndexes.push_back(d + " flags " + hex(std::string(1, char(b[at + 38]))));
    }
    for (std::size_t i = 0; i < logical; ++i, at += 20)
        s.logicalIndexes.push_back(hex(std::string(b.begin() + long(at), b.begin() + long(at) + 20)));
    for (std::size_t i = 0; i < logical; ++i) at += 1 + b[at];
    for (; at + 2 <= b.size() && le(b, at, 2) != 0xFFFF; at += 10)
        s.longValueColumns.push_back(int(le(b, at, 2)));
    return s;
}

void expectSameShape(const TdefShape& ours, const TdefShape& access, const std::string& what)
{
    EXPECT_EQ(ours.counts, access.counts) << what;
    EXPECT_EQ(ours.columns, access.columns) << what;
    EXPECT_EQ(ours.realIndexes, access.realIndexes) << what;
    EXPECT_EQ(ours.logicalIndexes, access.logicalIndexes) << what;
    EXPECT_EQ(ours.longValueColumns, access.longValueColumns) << what;
}

// testV1997's Table1 as Access 97 holds it: nine columns, an index on B
// made first, then the primary key on A.
void createTable1(Database& db)
{
    JET_ASSERT_OK(
        db.execute("CREATE TABLE Table1 (A TEXT(50), B TEXT(100), C BYTE, D SHORT, E LONG, F DOUBLE, "
                   "G DATETIME, H CURRENCY, I YESNO)"));
    JET_ASSERT_OK(db.execute("CREATE INDEX B ON Table1 (B)"));
    JET_ASSERT_OK(db.execute("CREATE UNIQUE INDEX PrimaryKey ON Table1 (A) WITH PRIMARY"));
}

class AccessLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = dir_ / "ours.mdb";
        std::unique_ptr<Database> db;
        JET_ASSERT_OK(createDatabase(path_, kLocale, db));
        createTable1(*db);
        JET_ASSERT_OK(db->createQuery("MakeT5", "CREATE TABLE Table5 (col1 CHAR, col2 CHAR);"));
        appendRows(*db, "Table1",
                   {{{"A", "a1"},
                     {"B", "b1"},
                     {"C", "7"},
                     {"D", "-3"},
                     {"E", "70000"},
                     {"F", "1.5"},
                     {"G", "2026-12-31"},
                     {"H", "12.3456"},
                     {"I", "True"}},
                    {{"A", "a2"}, {"B", std::nullopt}, {"C", "8"}, {"I", "False"}}});
        JET_ASSERT_OK(db->close());
        JET_ASSERT_OK(FileReader::open(path_, ours_));
    }

    std::unique_ptr<FileReader> reference(const std::string& name)
    {
        std::unique_ptr<FileReader> r;
        EXPECT_TRUE(FileReader::open(referenceFile(name), r).ok()) << name;
        return r;
    }

    testsupport::TempDir dir_{"jet"};
    std::string path_;
    std::unique_ptr<FileReader> ours_;
};

TEST_F(AccessLayoutTest, RightsAreThoseAccessGivesEachKindOfObject)
{
    const auto access = reference("testV1997.mdb");
    ASSERT_EQ(rights(*ours_, baseRoles()).size(), 31u);
    EXPECT_EQ(rights(*ours_, baseRoles()), rights(*access, baseRoles()));
    // A user table (Access: indexTestV1997's Table1) and a query
    // (queryTestV1997's data-definition query).
    EXPECT_EQ(rights(*ours_, {{"Table1", "table"}}),
              rights(*reference("indexTestV1997.mdb"), {{"Table1", "table"}}));
    EXPECT_EQ(rights(*ours_, {{"MakeT5", "query"}}),
              rights(*reference("queryTestV1997.mdb"), {{"DataDefinitionQuery", "query"}}));
}

TEST_F(AccessLayoutTest, CatalogueRowsMatchAccess)
{
    ASSERT_EQ(objects(*ours_, baseRoles()).size(), baseRoles().size());
    EXPECT_EQ(objects(*ours_, baseRoles()), objects(*reference("testV1997.mdb"), baseRoles()));
    EXPECT_EQ(objects(*ours_, {{"Table1", "table"}}),
              objects(*reference("testV1997.mdb"), {{"Table1", "table"}}));

    // A data-definition query: parent, type, owner and flags (Access adds
    // its own LvExtra and properties).
    const auto queryRow = [this](const FileReader& reader, const std::string& name) {
        for (const auto& r : rowsOf(reader, "MSysObjects"))
            if (r[2].bytes == name)
                return std::to_string(r[1].integer) + " " + std::to_string(r[3].integer) + " " +
                       hex(r[6].bytes) + " " + std::to_string(r[7].integer);
        return std::string("missing");
    };
    EXPECT_EQ(queryRow(*ours_, "MakeT5"), queryRow(*reference("queryTestV1997.mdb"), "DataDefinitionQuery"));

    // MSysDb's properties byte for byte, against the reference that holds
    // no more than the AccessVersion either.
    const auto lvPropOf = [this](const FileReader& reader, const std::string& name) {
        for (const auto& r : rowsOf(reader, "MSysObjects"))
            if (r[2].bytes == name) return r[14].bytes;
        return std::string("missing");
    };
    EXPECT_EQ(hex(lvPropOf(*ours_, "MSysDb")), hex(lvPropOf(*reference("compIndexTestV1997.mdb"), "MSysDb")));
}

TEST_F(AccessLayoutTest, TableDefinitionsMatchAccess)
{
    const auto access = reference("testV1997.mdb");
    for (std::uint32_t page : {2u, 3u, 4u, 5u})
        expectSameShape(shapeOf(*ours_, page), shapeOf(*access, page),
                        "system table on page " + std::to_string(page));
    ReadTable mine, theirs;
    JET_ASSERT_OK(ours_->table("Table1", mine));
    JET_ASSERT_OK(access->table("Table1", theirs));
    expectSameShape(shapeOf(*ours_, mine.tdefPage), shapeOf(*access, theirs.tdefPage), "Table1");
}

TEST_F(AccessLayoutTest, HeaderHoldsTheEntryTableAccessWrites)
{
    std::vector<std::uint8_t> mine;
    JET_ASSERT_OK(ours_->readPage(0, mine));
    for (const char* name : {"testV1997.mdb", "indexTestV1997.mdb", "testIndexCodesV1997.mdb"}) {
        std::vector<std::uint8_t> theirs;
        JET_ASSERT_OK(reference(name)->readPage(0, theirs));
        // The first entries count the file's use; the rest are alike.
        EXPECT_TRUE(std::equal(mine.begin() + 0x604, mine.begin() + 0x800, theirs.begin() + 0x604)) << name;
    }
    EXPECT_EQ(mine[0x600], 1);
    EXPECT_EQ(mine[0x601], 1);
}

// A table added to a file Access made gets what the Tables container hands
// down there, the workgroup's Admins group included: the rights Access
// gave the file's own tables.
TEST_F(AccessLayoutTest, TableAddedToAnAccessFileInheritsItsContainersRights)
{
    const std::string copy = dir_ / "access.mdb";
    std::filesystem::copy_file(referenceFile("indexTestV1997.mdb"), copy);
    {
        std::unique_ptr<Database> db;
        JET_ASSERT_OK(openDatabase(copy, db));
        JET_ASSERT_OK(db->execute("CREATE TABLE Added (A TEXT(10))"));
        JET_ASSERT_OK(db->createQuery("AddedQuery", "CREATE TABLE T9 (x LONG)"));
        JET_ASSERT_OK(db->close());
    }
    std::unique_ptr<FileReader> reopened;
    JET_ASSERT_OK(FileReader::open(copy, reopened));
    const auto withAdmins = [&](const std::string& name) {
        std::map<std::int64_t, std::string> names;
        for (const CatalogEntry& e : reopened->catalog()) names[e.id] = e.name;
        std::multiset<std::string> out;
        for (const auto& r : rowsOf(*reopened, "MSysACEs"))
            if (names[r[0].integer] == name)
                out.insert(hex(r[1].bytes) + " " + std::to_string(r[2].integer) + " " +
                           std::to_string(r[3].integer));
        return out;
    };
    ASSERT_EQ(withAdmins("Table1").size(), 3u);
    EXPECT_EQ(withAdmins("Added"), withAdmins("Table1"));
    EXPECT_EQ(withAdmins("AddedQuery"), withAdmins("Table1"));
    const testsupport::ProgramResult aces = testsupport::runProgram({"mdb-export", "-H", copy, "MSysACEs"});
    EXPECT_EQ(aces.exitStatus, 0) << aces.standardError;
}

// mdbtools reads what is now written as Access writes it: the Creator
// rights, the query key marked primary, Yes/No fields at offset 0.
TEST_F(AccessLayoutTest, MdbtoolsReadsTheAccessStyleParts)
{
    const testsupport::ProgramResult aces =
        testsupport::runProgram({"mdb-export", "-H", "-b", "hex", path_, "MSysACEs"});
    ASSERT_EQ(aces.exitStatus, 0) << aces.standardError;
    const auto aceLines = splitLines(aces.standardOutput);
    EXPECT_EQ(aceLines.size(), rowsOf(*ours_, "MSysACEs").size());
    EXPECT_NE(std::find(aceLines.begin(), aceLines.end(), "251658241,\"0204\",983294,1"), aceLines.end());
    EXPECT_NE(std::find(aceLines.begin(), aceLines.end(), "251658243,\"0301\",393217,0"), aceLines.end());

    const testsupport::ProgramResult queries =
        testsupport::runProgram({"mdb-export", "-H", path_, "MSysQueries"});
    ASSERT_EQ(queries.exitStatus, 0) << queries.standardError;
    EXPECT_NE(queries.standardOutput.find("\"CREATE TABLE Table5 (col1 CHAR, col2 CHAR);\",7"),
              std::string::npos)
        << queries.standardOutput;

    const testsupport::ProgramResult objects =
        testsupport::runProgram({"mdb-export", "-H", "-b", "hex", path_, "MSysObjects"});
    ASSERT_EQ(objects.exitStatus, 0) << objects.standardError;
    EXPECT_NE(objects.standardOutput.find("\"MSysDb\",2,"), std::string::npos);

    const testsupport::ProgramResult table =
        testsupport::runProgram({"mdb-export", "-H", "-d", "|", "-T", "%Y-%m-%d", path_, "Table1"});
    ASSERT_EQ(table.exitStatus, 0) << table.standardError;
    EXPECT_EQ(splitLines(table.standardOutput),
              (std::vector<std::string>{"\"a1\"|\"b1\"|7|-3|70000|1.5|\"2026-12-31\"|12.3456|1",
                                        "\"a2\"||8||||||0"}));

    const testsupport::ProgramResult schema = testsupport::runProgram({"mdb-schema", path_, "access"});
    ASSERT_EQ(schema.exitStatus, 0) << schema.standardError;
    EXPECT_NE(schema.standardOutput.find("[I]\t\t\tBoolean NOT NULL"), std::string::npos)
        << schema.standardOutput;
    const testsupport::ProgramResult props = testsupport::runProgram({"mdb-prop", path_, "Table1"});
    EXPECT_EQ(props.exitStatus, 0) << props.standardError;
}

} // namespace
} // namespace jet::test
