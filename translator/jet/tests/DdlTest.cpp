// The DDL the engine accepts: column types by their SQL spellings, sizes,
// NOT NULL, CREATE [UNIQUE] INDEX, and what it refuses.
#include "Errors.h"
#include "SqlDdl.h"

#include <gtest/gtest.h>

namespace jet {
namespace {

// Parses SQL texts with parseDdl and checks the DdlStatement it fills, or the error it returns.
// The statement is a variant, and std::get throws if it holds the other kind, so a table parsed as
// an index fails the test. Accepted statements have their status asserted before the parts are
// read, and refused ones must carry both the number and the errorText that belongs to it.
TEST(DdlTest, TypeSpellings)
{
    const std::pair<const char*, FieldType> spellings[] = {
        {"text", FieldType::Text},      {"char", FieldType::Text},
        {"varchar", FieldType::Text},   {"byte", FieldType::Byte},
        {"short", FieldType::Integer},  {"smallint", FieldType::Integer},
        {"integer", FieldType::Long},   {"long", FieldType::Long},
        {"int", FieldType::Long},       {"single", FieldType::Single},
        {"real", FieldType::Single},    {"double", FieldType::Double},
        {"float", FieldType::Double},   {"currency", FieldType::Currency},
        {"money", FieldType::Currency}, {"datetime", FieldType::DateTime},
        {"date", FieldType::DateTime},  {"memo", FieldType::Memo},
        {"longtext", FieldType::Memo},  {"yesno", FieldType::Boolean},
        {"bit", FieldType::Boolean},    {"boolean", FieldType::Boolean},
        {"binary", FieldType::Binary},  {"longbinary", FieldType::LongBinary},
        {"DOUBLE", FieldType::Double},
    };
    for (const auto& [name, type] : spellings) {
        DdlStatement st;
        const Status s = parseDdl(std::string("CREATE TABLE t (a ") + name + ")", st);
        // The assertion must stop the test here, since indexing an empty columns list on the next
        // line would be undefined.
        ASSERT_TRUE(s.ok()) << name << ": " << s.description;
        EXPECT_EQ(std::get<CreateTableStatement>(st).columns[0].type, type) << name;
    }
}

TEST(DdlTest, CreateTableWithSizesAndNotNull)
{
    DdlStatement st;
    ASSERT_TRUE(
        parseDdl("create table [My Table] (code char(10) NOT NULL, name text, n integer null, `v` double);",
                 st)
            .ok());
    const auto& t = std::get<CreateTableStatement>(st);
    EXPECT_EQ(t.table, "My Table");
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_EQ(t.columns[0].size, 10);
    EXPECT_TRUE(t.columns[0].required);
    // A text column without a size gets 255, which is also the largest size accepted: text(256) is
    // refused below.
    EXPECT_EQ(t.columns[1].size, 255);
    EXPECT_FALSE(t.columns[2].required);
    EXPECT_EQ(t.columns[3].name, "v");
}

TEST(DdlTest, CreateIndex)
{
    DdlStatement st;
    ASSERT_TRUE(parseDdl("CREATE UNIQUE INDEX ix ON t (a DESC, b ASC, c) WITH DISALLOW NULL", st).ok());
    const auto& i = std::get<CreateIndexStatement>(st);
    EXPECT_TRUE(i.unique);
    EXPECT_TRUE(i.disallowNull);
    EXPECT_EQ(i.table, "t");
    ASSERT_EQ(i.columns.size(), 3u);
    // The second member of an index column is true for descending order.
    EXPECT_TRUE(i.columns[0].second);
    EXPECT_FALSE(i.columns[1].second);
    // This parse writes into the same st that i refers into, so the checks on i have to come
    // before it and the result is fetched again.
    ASSERT_TRUE(parseDdl("create index pk on t (a) with primary", st).ok());
    EXPECT_TRUE(std::get<CreateIndexStatement>(st).primary);
}

TEST(DdlTest, RefusedStatements)
{
    // The number tells how far parsing got: 3129 for no known statement, 3290 or 3291 for the
    // frame of a table or index, 3292 for a single field. "(a text" has a whole field but no
    // closing parenthesis, hence 3290. Column names differing in case alone count as duplicates
    // (3191).
    const std::pair<const char*, long> cases[] = {
        {"SELECT * FROM t", 3129},
        {"DROP TABLE t", 3129},
        {"", 3129},
        {"CREATE VIEW v", 3129},
        {"CREATE TABLE t", 3290},
        {"CREATE TABLE t (a text", 3290},
        {"CREATE TABLE t (a decimal(10,2))", 3292},
        {"CREATE TABLE t (a)", 3292},
        {"CREATE TABLE t (a text(0))", 3292},
        {"CREATE TABLE t (a text(256))", 3292},
        {"CREATE TABLE t (a long(4))", 3292},
        {"CREATE TABLE t (a long not)", 3292},
        {"CREATE TABLE t (a long, A text)", 3191},
        {"CREATE TABLE t (a long) extra", 3142},
        {"CREATE INDEX i t (a)", 3291},
        {"CREATE INDEX i ON t ()", 3291},
        {"CREATE UNIQUE i ON t (a)", 3291},
        {"CREATE INDEX i ON t (a) WITH NOTHING", 3291},
        {"CREATE TABLE [t (a long)", 3290},
    };
    for (const auto& [sql, number] : cases) {
        DdlStatement st;
        const Status s = parseDdl(sql, st);
        EXPECT_EQ(s.number, number) << sql;
        EXPECT_EQ(s.description, errorText(number)) << sql;
    }
}

} // namespace
} // namespace jet
