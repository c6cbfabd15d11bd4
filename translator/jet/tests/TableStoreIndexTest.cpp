// A table's indexes give the same pages whether their entries stayed in
// memory or went out to many runs on disk: two stores take the same rows,
// one with the usual budget and one with a budget of a few entries, and
// their files must be the same byte for byte. Unique indexes refuse a
// duplicate found in any run.
#include "Errors.h"
#include "PageFile.h"
#include "TableStore.h"

#include <testsupport/Files.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace jet {
namespace {

TableSchema parcels(bool uniqueFirst)
{
    TableSchema schema;
    schema.name = "parcels";
    schema.columns = {
        {"id", FieldType::Long, 4}, {"owner", FieldType::Text, 40}, {"area", FieldType::Double, 8}};
    if (uniqueFirst) {
        IndexDef byId;
        byId.name = "byId";
        byId.columns = {{0, false}};
        byId.unique = true;
        schema.indexes.push_back(byId);
    }
    return schema;
}

std::vector<Cell> row(long i)
{
    std::vector<Cell> cells(3);
    cells[0].null = false;
    cells[0].integer = (i * 7919) % 100003;
    char owner[40];
    std::snprintf(owner, sizeof owner, "Owner %05ld of Millbrook", (i * 31) % 4001);
    cells[1].null = false;
    cells[1].bytes = owner;
    if (i % 5) {
        cells[2].null = false;
        cells[2].real = double(i % 97) * 0.5;
    }
    return cells;
}

class TableStoreIndexTest : public ::testing::Test {
protected:
    // Loads the rows into a new file with the given index budget and
    // returns the file's bytes.
    std::string load(const std::string& name, std::size_t budget, bool uniqueFirst, long rows)
    {
        PageFile file;
        EXPECT_TRUE(file.create(dir_ / name));
        const std::uint32_t tdef = file.allocate();
        TableStore store(parcels(uniqueFirst), tdef, budget);
        for (long i = 0; i < rows; ++i) EXPECT_TRUE(store.appendRow(row(i), file)) << i;
        if (uniqueFirst) {
            // The first row's id again, long since gone out to a run.
            EXPECT_EQ(store.appendRow(row(0), file).number, kErrDuplicateKey);
            EXPECT_TRUE(store.appendRow(row(rows), file));
        }
        IndexDef byOwner;
        byOwner.name = "byOwner";
        byOwner.columns = {{1, false}, {2, true}};
        EXPECT_TRUE(store.addIndex(byOwner, file));
        IndexDef ownerUnique = byOwner;
        ownerUnique.name = "ownerUnique";
        ownerUnique.columns = {{1, false}};
        ownerUnique.unique = true;
        EXPECT_EQ(store.addIndex(ownerUnique, file).number, kErrDuplicateKey);
        IndexDef areaRequired;
        areaRequired.name = "areaRequired";
        areaRequired.columns = {{2, false}};
        areaRequired.required = true;
        EXPECT_EQ(store.addIndex(areaRequired, file).number, kErrIndexNull);
        EXPECT_TRUE(store.flush(file));
        EXPECT_TRUE(store.buildIndexes(file));
        EXPECT_GT(store.indexes().back().pages.size(), 20u) << "the index has intermediate levels";
        EXPECT_TRUE(file.close());
        return testsupport::readFile(dir_ / name);
    }

    testsupport::TempDir dir_{"table-store-index"};
};

TEST_F(TableStoreIndexTest, IndexesMadeAfterTheRowsAreTheSameFromRuns)
{
    const std::string inMemory = load("memory.mdb", IndexEntries::kDefaultBudget, false, 20000);
    const std::string fromRuns = load("runs.mdb", 2048, false, 20000);
    EXPECT_TRUE(inMemory == fromRuns);
}

TEST_F(TableStoreIndexTest, UniqueIndexBeforeTheRowsRefusesADuplicateFromAnyRun)
{
    const std::string inMemory = load("memory.mdb", IndexEntries::kDefaultBudget, true, 20000);
    const std::string fromRuns = load("runs.mdb", 2048, true, 20000);
    EXPECT_TRUE(inMemory == fromRuns);
}

} // namespace
} // namespace jet
