// Index entries kept for an index while its table loads: packed in memory,
// spilled to sorted runs past their budget, and read back in index order.
// Every case runs with a budget that keeps everything in memory and with
// one so small that every few entries become a run of their own.
#include "IndexEntries.h"
#include "PageFile.h"
#include "jet/index/Index.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace jet {
namespace {

struct MemoryBudget {
    const char* name;
    std::size_t budget;
};

class IndexEntriesTest : public ::testing::TestWithParam<MemoryBudget> {
protected:
    void SetUp() override { ASSERT_TRUE(file_.create(dir_ / "db.mdb")); }

    // Keys of every length from 0 to 40, with repeats, in no order.
    static std::vector<index::Entry> sampleEntries(std::size_t n)
    {
        std::vector<index::Entry> entries;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t v = (i * 7919) % 1009;
            std::string key(v % 41, char('a' + v % 26));
            if (!key.empty()) key[0] = char(v / 4);
            entries.push_back(
                {key, std::uint32_t(1000 - i % 997) | (i % 3 ? 0 : 0x5000000u), std::uint8_t(i % 251)});
        }
        return entries;
    }

    IndexEntries fill(const std::vector<index::Entry>& entries)
    {
        IndexEntries store(GetParam().budget);
        for (const index::Entry& e : entries) EXPECT_TRUE(store.add(e.key, e.page, e.row, false, file_));
        return store;
    }

    static std::vector<index::Entry> readAll(IndexEntries& store)
    {
        std::vector<index::Entry> out;
        IndexEntries::Reader reader = store.read();
        index::Entry e;
        while (reader.next(e)) out.push_back(e);
        EXPECT_TRUE(reader.status());
        return out;
    }

    testsupport::TempDir dir_{"index-entries"};
    PageFile file_;
};

TEST_P(IndexEntriesTest, ReadsBackInIndexOrderAndAgain)
{
    std::vector<index::Entry> entries = sampleEntries(5000);
    IndexEntries store = fill(entries);
    EXPECT_EQ(store.size(), entries.size());
    index::sortEntries(entries);
    EXPECT_EQ(readAll(store), entries);
    EXPECT_EQ(readAll(store), entries) << "a second read gives the same";
    // Nothing but the database is left in its folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

// The levels above the leaves pass through the spill file too when there
// are runs; more than 32 runs are merged into one on the way.
TEST_P(IndexEntriesTest, PagesFromTheRunsAreThePagesOfTheEntriesInMemory)
{
    std::vector<index::Entry> entries = sampleEntries(20000);
    IndexEntries store = fill(entries);
    std::uint32_t next = 100;
    const index::BuiltIndex expected = index::buildIndexPages(
        entries, [&next] { return next++; }, 9);

    next = 100;
    std::vector<std::pair<std::uint32_t, index::Page>> pages;
    IndexEntries::Reader reader = store.read();
    const index::WrittenIndex written = index::writeIndexPages(
        [&reader](index::Entry& e) { return reader.next(e); }, [&next] { return next++; }, 9,
        [&pages](std::uint32_t number, const index::Page& page) { pages.emplace_back(number, page); },
        store.levelSequences());
    ASSERT_GT(expected.pages.size(), 2u) << "the index has intermediate pages";
    EXPECT_EQ(written.rootPage, expected.rootPage);
    EXPECT_EQ(written.uniqueKeyCount, expected.uniqueKeyCount);
    EXPECT_TRUE(pages == expected.pages);
}

TEST_P(IndexEntriesTest, FindsKeysInTheBufferAndInEveryRun)
{
    IndexEntries store(GetParam().budget);
    for (int i = 0; i < 3000; ++i) {
        const std::string key = "k" + std::to_string(i * 2);
        bool found = true;
        ASSERT_TRUE(store.contains(key, found));
        ASSERT_FALSE(found) << key;
        ASSERT_TRUE(store.add(key, 1, std::uint8_t(i), false, file_));
    }
    // A key with a null column is never a duplicate.
    ASSERT_TRUE(store.add("null", 2, 0, true, file_));
    for (int i = 0; i < 6000; ++i) {
        bool found = false;
        ASSERT_TRUE(store.contains("k" + std::to_string(i), found));
        EXPECT_EQ(found, i % 2 == 0) << i;
    }
    bool found = true;
    ASSERT_TRUE(store.contains("null", found));
    EXPECT_FALSE(found);
    ASSERT_TRUE(store.contains("", found));
    EXPECT_FALSE(found);
}

TEST_P(IndexEntriesTest, DuplicatesAcrossRunsAndNulls)
{
    IndexEntries store(GetParam().budget);
    for (int i = 0; i < 4000; ++i) ASSERT_TRUE(store.add("k" + std::to_string(i), 1, 0, false, file_));
    ASSERT_TRUE(store.add("twice-null", 1, 1, true, file_));
    ASSERT_TRUE(store.add("twice-null", 1, 2, true, file_));
    bool duplicate = true;
    ASSERT_TRUE(store.hasDuplicate(duplicate));
    EXPECT_FALSE(duplicate) << "equal keys with a null column are no duplicates";

    ASSERT_TRUE(store.add("k17", 9, 9, false, file_)); // the first k17 went out in an early run
    ASSERT_TRUE(store.hasDuplicate(duplicate));
    EXPECT_TRUE(duplicate);
}

TEST_P(IndexEntriesTest, ReleaseLeavesLittleInMemoryAndLosesNothing)
{
    std::vector<index::Entry> entries = sampleEntries(3000);
    IndexEntries store = fill(entries);
    ASSERT_TRUE(store.release(0, file_));
    ASSERT_TRUE(store.add("late", 5, 5, false, file_));
    entries.push_back({"late", 5, 5});
    index::sortEntries(entries);
    EXPECT_EQ(readAll(store), entries);
}

INSTANTIATE_TEST_SUITE_P(Budgets, IndexEntriesTest,
                         ::testing::Values(MemoryBudget{"InMemory", IndexEntries::kDefaultBudget},
                                           MemoryBudget{"ManyRuns", 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace jet
