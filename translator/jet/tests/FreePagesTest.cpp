// Free pages: what the global free-page map on page 1 lists, and that a
// reopened file gives the pages its rewritten catalogue, maps and long
// values no longer use out again instead of leaving them unused.
#include "TestSupport.h"

#include "jet/FileReader.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace jet::test {
namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (std::uint32_t(b[at + 2]) << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// Every page some table holds: definitions, rows, index pages, long values
// and the pages its usage maps live on.
std::set<std::uint32_t> pagesInUse(const FileReader& reader)
{
    std::set<std::uint32_t> used;
    for (const CatalogEntry& e : reader.catalog()) {
        if (e.type != 1 || e.id <= 0) continue;
        ReadTable t;
        EXPECT_TRUE(reader.readTable(std::uint32_t(e.id), e.name, t).ok()) << e.name;
        for (const auto* list : {&t.tdefPages, &t.dataPages, &t.mapPages})
            used.insert(list->begin(), list->end());
        for (const ReadIndex& i : t.indexes) used.insert(i.pages.begin(), i.pages.end());
        for (const auto& lv : t.longValuePages) used.insert(lv.second.begin(), lv.second.end());
    }
    return used;
}

// The bitmap pages of page 1's free-page map when it is a reference map.
std::vector<std::uint32_t> freeMapBitmapPages(const FileReader& reader)
{
    std::vector<std::uint8_t> p;
    EXPECT_TRUE(reader.readPage(1, p).ok());
    const std::size_t row = (p[10] | (p[11] << 8)) & 0x1FFF;
    std::vector<std::uint32_t> pages;
    if (p[row] == 1)
        for (std::size_t k = 0; k < 33; ++k)
            if (const std::uint32_t m = le32(p, row + 1 + 4 * k); m != 0) pages.push_back(m);
    return pages;
}

// Each page of the file is the header, page 1, in use or listed free, and
// never both.
void expectEveryPageAccountedFor(const std::string& path)
{
    std::unique_ptr<FileReader> reader;
    JET_ASSERT_OK(FileReader::open(path, reader));
    std::set<std::uint32_t> used = pagesInUse(*reader);
    for (std::uint32_t p : freeMapBitmapPages(*reader)) used.insert(p);
    std::vector<std::uint32_t> free;
    JET_ASSERT_OK(reader->freePages(free));
    for (std::uint32_t p : free) EXPECT_EQ(used.count(p), 0u) << "page " << p << " is listed free but in use";
    const std::set<std::uint32_t> freeSet(free.begin(), free.end());
    for (std::uint32_t p = 2; p < reader->pageCount(); ++p)
        EXPECT_TRUE(used.count(p) || freeSet.count(p))
            << "page " << p << " of " << path << " is neither used nor free";
}

// Access's own free-page maps list no page a table uses, so the engine may
// take the pages they list.
TEST(FreePagesTest, AccessListsOnlyUnusedPagesAsFree)
{
    std::error_code ec;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(referenceDir(), ec)) {
        if (e.path().extension() != ".mdb") continue;
        ++files;
        std::unique_ptr<FileReader> reader;
        JET_ASSERT_OK(FileReader::open(e.path().string(), reader));
        const std::set<std::uint32_t> used = pagesInUse(*reader);
        std::vector<std::uint32_t> free;
        JET_ASSERT_OK(reader->freePages(free));
        for (std::uint32_t p : free) EXPECT_EQ(used.count(p), 0u) << e.path() << " page " << p;
    }
    EXPECT_EQ(files, 6) << referenceDir();
}

void reopenAndAdd(const std::string& path, const std::string& table);

// A copy of each Access file, reopened and added to: no page it lists as
// free is one a table uses.
TEST(FreePagesTest, ReopenedAccessFilesListNoUsedPageAsFree)
{
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(referenceDir(), ec)) {
        if (e.path().extension() != ".mdb") continue;
        testsupport::TempDir dir{"jet"};
        const std::string copy = dir / "copy.mdb";
        std::filesystem::copy_file(e.path(), copy);
        reopenAndAdd(copy, "AddedHere");
        std::unique_ptr<FileReader> reader;
        JET_ASSERT_OK(FileReader::open(copy, reader));
        const std::set<std::uint32_t> used = pagesInUse(*reader);
        std::vector<std::uint32_t> free;
        JET_ASSERT_OK(reader->freePages(free));
        for (std::uint32_t p : free) EXPECT_EQ(used.count(p), 0u) << e.path() << " page " << p;
        EXPECT_EQ(testsupport::runProgram({"mdb-count", copy, "AddedHere"}).standardOutput, "1\n")
            << e.path();
    }
}

void createWideTable(const std::string& path, int rows)
{
    std::unique_ptr<Database> db;
    ASSERT_NO_FATAL_FAILURE(createDatabaseWith(path,
                                               {"CREATE TABLE Wide (Id LONG, Body TEXT(200), Note MEMO)",
                                                "CREATE UNIQUE INDEX PrimaryKey ON Wide (Id) WITH PRIMARY"},
                                               db));
    std::unique_ptr<Recordset> rs;
    JET_ASSERT_OK(db->openAppendRecordset("Wide", rs));
    const std::string body(200, 'b');
    for (int i = 0; i < rows; ++i) {
        JET_ASSERT_OK(rs->addNew());
        JET_ASSERT_OK(rs->setField("Id", std::to_string(i)));
        JET_ASSERT_OK(rs->setField("Body", body));
        if (i % 100 == 0) JET_ASSERT_OK(rs->setField("Note", std::string(300, 'n')));
        JET_ASSERT_OK(rs->update());
    }
    JET_ASSERT_OK(rs->close());
    JET_ASSERT_OK(db->close());
}

void reopenAndAdd(const std::string& path, const std::string& table)
{
    std::unique_ptr<Database> db;
    JET_ASSERT_OK(openDatabase(path, db));
    JET_ASSERT_OK(db->execute("CREATE TABLE " + table + " (A TEXT(10), M MEMO)"));
    appendRows(*db, table, {{{"A", "x"}, {"M", std::string(500, 'm')}}});
    JET_ASSERT_OK(db->close());
}

// Small and large files (more than 1024 pages: the free-page map becomes a
// reference map) reopened again and again: no page is lost, and once the
// pages of the rewritten catalogue are given out again the file grows only
// by what is added.
TEST(FreePagesTest, ReopenedFilesReuseThePagesTheyFreed)
{
    for (const int rows : {20, 14000}) {
        testsupport::TempDir dir{"jet"};
        const std::string path = dir / "free.mdb";
        createWideTable(path, rows);
        expectEveryPageAccountedFor(path);
        std::vector<std::uintmax_t> sizes;
        for (int round = 0; round < 4; ++round) {
            reopenAndAdd(path, "Added" + std::to_string(round));
            expectEveryPageAccountedFor(path);
            sizes.push_back(std::filesystem::file_size(path));
        }
        // Each round adds a table of one row and rewrites the catalogue:
        // a few pages, far fewer than the catalogue, maps and indexes take.
        EXPECT_LE(sizes[3] - sizes[1], 2u * 8 * 2048) << rows << " rows";
        std::unique_ptr<FileReader> reader;
        JET_ASSERT_OK(FileReader::open(path, reader));
        EXPECT_EQ(freeMapBitmapPages(*reader).empty(), rows < 1000);
        EXPECT_EQ(testsupport::runProgram({"mdb-count", path, "Wide"}).standardOutput,
                  std::to_string(rows) + "\n");
        EXPECT_EQ(testsupport::runProgram({"mdb-count", path, "Added3"}).standardOutput, "1\n");
        const testsupport::ProgramResult memo = testsupport::runProgram({"mdb-export", path, "Added0"});
        EXPECT_NE(memo.standardOutput.find(std::string(500, 'm')), std::string::npos);
    }
}

} // namespace
} // namespace jet::test
