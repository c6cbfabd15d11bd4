// Building index pages and reading them back: many pages, several levels,
// the page headers and the limits.
#include "jet/index/Index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>

namespace jet::index {
namespace {

// An allocator handing out consecutive page numbers, and the pages built.
struct PageStore {
    // Starts above 0 because page headers use 0 for "none"; a page numbered 0 could not be linked
    // to.
    std::uint32_t next = 10;
    std::map<std::uint32_t, Page> pages;

    // The returned function holds a pointer to this store and advances its counter, so the store
    // must stay in place and outlive it.
    std::function<std::uint32_t()> allocator()
    {
        return [this] { return next++; };
    }
    // insert leaves an existing page untouched, so a number handed out twice makes the map smaller
    // than built.pages.
    void keep(const BuiltIndex& built) { pages.insert(built.pages.begin(), built.pages.end()); }
    PageReader reader() const
    {
        // An unknown page number gives false, which lets tests present a dangling page reference
        // to the reader.
        return [this](std::uint32_t n, Page& out) {
            const auto it = pages.find(n);
            if (it == pages.end()) return false;
            out = it->second;
            return true;
        };
    }
};

// Gives unsorted entries with random lower-case keys, repeatable for a given seed. Row pointers
// are unique: 50 rows go to each data page from page 100 on, so entry 120 lies on page 102, row
// 20.
std::vector<Entry> textEntries(std::size_t count, std::size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::string text;
        for (std::size_t k = 0; k < length; ++k) text.push_back(static_cast<char>(letter(random)));
        entries.push_back({encodeKey({{KeyType::Text, false}}, {text}),
                           static_cast<std::uint32_t>(100 + i / 50), static_cast<std::uint8_t>(i % 50)});
    }
    return entries;
}

// Counts levels by walking down the right edge: the tail page if there is one, otherwise the child
// of the last entry. A lone leaf has depth 1. A child number that is not in the store throws from
// at().
int depthOf(const PageStore& store, std::uint32_t root)
{
    int depth = 1;
    for (std::optional<DecodedIndexPage> d = decodeIndexPage(store.pages.at(root)); d && d->type == 0x03;
         d = decodeIndexPage(store.pages.at(d->tailPage ? d->tailPage : d->childPages.back())))
        ++depth;
    return depth;
}

struct SizeCase {
    std::size_t entries;
    std::size_t textLength;
    // Number of levels, leaf level included.
    int depth;
};

// The case as CTest and GoogleTest show it, e.g. "3000EntriesOf5Letters".
void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.entries << "EntriesOf" << c.textLength << "Letters";
}

class BuildAndRead : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BuildAndRead, GivesBackTheEntriesInIndexOrder)
{
    const SizeCase c = GetParam();
    std::vector<Entry> entries = textEntries(c.entries, c.textLength, 1);
    PageStore store;
    const BuiltIndex built = buildIndexPages(entries, store.allocator(), 7);
    store.keep(built);
    // Fails if two built pages share a number, since the store keeps only one page for each.
    EXPECT_EQ(built.pages.size(), store.pages.size());
    EXPECT_EQ(built.pages.back().first, built.rootPage);
    EXPECT_EQ(depthOf(store, built.rootPage), c.depth);

    // Sorted only after the build, so the builder gets the entries in random order and has to
    // order them itself.
    sortEntries(entries);
    const std::optional<std::vector<Entry>> read = readIndexEntries(store.reader(), built.rootPage);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, entries);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuildAndRead,
                         ::testing::Values(SizeCase{1, 3, 1}, SizeCase{150, 5, 1}, SizeCase{3000, 5, 2},
                                           SizeCase{6000, 200, 5}));

TEST(IndexPages, HeadersLinkEachLevelAndNameTheTable)
{
    PageStore store;
    const BuiltIndex built = buildIndexPages(textEntries(3000, 8, 2), store.allocator(), 42);
    store.keep(built);

    std::size_t leaves = 0;
    for (const auto& [number, page] : built.pages) {
        const std::optional<DecodedIndexPage> d = decodeIndexPage(page);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->tdefPage, 42u);
        if (d->prevPage != 0) {
            // Together with the check below, this requires neighbours to name each other, so a
            // link set in one direction only is caught.
            EXPECT_EQ(decodeIndexPage(store.pages.at(d->prevPage))->nextPage, number);
        }
        if (d->nextPage != 0) {
            EXPECT_EQ(decodeIndexPage(store.pages.at(d->nextPage))->prevPage, number);
        }
        if (d->type == 0x04) {
            ++leaves;
            EXPECT_EQ(d->tailPage, 0u);
            // Pages but the last are filled to within one entry of the end.
            if (d->nextPage != 0) {
                // The bound suits the short 8-letter keys of this test; longer entries could leave
                // a larger gap.
                EXPECT_LT(d->freeSpace, 20);
            }
        }
    }
    // At least three leaves are needed for one to have neighbours on both sides.
    EXPECT_GT(leaves, 2u);

    // The root's entries name every leaf but the last, which is its tail.
    const DecodedIndexPage root = *decodeIndexPage(store.pages.at(built.rootPage));
    EXPECT_EQ(root.childPages.size() + 1, leaves);
    const DecodedIndexPage tail = *decodeIndexPage(store.pages.at(root.tailPage));
    EXPECT_EQ(tail.nextPage, 0u);
    for (std::size_t i = 0; i < root.childPages.size(); ++i) {
        const DecodedIndexPage child = *decodeIndexPage(store.pages.at(root.childPages[i]));
        // A parent entry repeats the last entry of its child, row pointer included, so it is an
        // upper bound for that child.
        EXPECT_EQ(root.entries[i], child.entries.back());
    }
}

// Checks one subtree and returns the last leaf entry below it.
Entry checkSubtree(const PageStore& store, std::uint32_t number, std::vector<std::uint32_t>& leaves)
{
    const DecodedIndexPage d = *decodeIndexPage(store.pages.at(number));
    if (d.type == 0x04) {
        // Children are visited left to right, so the leaves are collected in index order.
        leaves.push_back(number);
        EXPECT_EQ(d.tailPage, 0u);
        // Needs a non-empty leaf, so this helper cannot be used on an empty index.
        return d.entries.back();
    }
    std::vector<std::uint32_t> children = d.childPages;
    if (d.tailPage != 0) children.push_back(d.tailPage);
    // One child is written as an entry; with more, the last is the tail.
    EXPECT_EQ(d.tailPage != 0, children.size() > 1);
    Entry last;
    for (std::size_t i = 0; i < children.size(); ++i) {
        last = checkSubtree(store, children[i], leaves);
        // The tail sits at the end of children and has no entry of its own. With 3 entries and a
        // tail, i runs from 0 to 3 and the last step has nothing to compare.
        if (i < d.entries.size()) {
            EXPECT_EQ(d.entries[i], last);
        }
        // Intermediate children are linked only among themselves.
        const DecodedIndexPage child = *decodeIndexPage(store.pages.at(children[i]));
        // Leaves are left out because their chain runs on across parents; the caller checks it
        // over the collected leaves.
        if (child.type == 0x03) {
            EXPECT_EQ(child.prevPage, i > 0 ? children[i - 1] : 0u);
            EXPECT_EQ(child.nextPage, i + 1 < children.size() ? children[i + 1] : 0u);
        }
    }
    // Comes from the rightmost child, so it is the greatest entry of the subtree, the one the
    // parent's entry must repeat.
    return last;
}

TEST(IndexPages, DeepTreeKeepsItsLinksAndTails)
{
    PageStore store;
    std::vector<Entry> entries = textEntries(6000, 200, 4);
    const BuiltIndex built = buildIndexPages(entries, store.allocator(), 1);
    store.keep(built);
    // With three levels all intermediate pages below the root share one parent. A fourth level is
    // needed for intermediate pages with different parents, where the sibling-only links show.
    ASSERT_GE(depthOf(store, built.rootPage), 4);

    std::vector<std::uint32_t> leaves;
    checkSubtree(store, built.rootPage, leaves);

    // The leaf chain visits every leaf in order and holds every entry.
    std::vector<Entry> chained;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const DecodedIndexPage leaf = *decodeIndexPage(store.pages.at(leaves[i]));
        EXPECT_EQ(leaf.prevPage, previous);
        EXPECT_EQ(leaf.nextPage, i + 1 < leaves.size() ? leaves[i + 1] : 0u);
        chained.insert(chained.end(), leaf.entries.begin(), leaf.entries.end());
        previous = leaves[i];
    }
    sortEntries(entries);
    EXPECT_EQ(chained, entries);
}

TEST(IndexPages, EmptyIndexIsOneEmptyLeaf)
{
    PageStore store;
    const BuiltIndex built = buildIndexPages({}, store.allocator(), 5);
    ASSERT_EQ(built.pages.size(), 1u);
    EXPECT_EQ(built.uniqueKeyCount, 0u);
    const std::optional<DecodedIndexPage> d = decodeIndexPage(built.pages[0].second);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->type, 0x04);
    // The whole entry area is free: 2048 - 248 = 1800 bytes.
    EXPECT_EQ(d->freeSpace, 1800);
    EXPECT_TRUE(d->entries.empty());
}

TEST(IndexPages, CountsDistinctKeysAndOrdersEqualKeysByRow)
{
    // Encodes to 7F 80 00 00 05: the value flag, then 5 in big-endian with the sign bit flipped.
    // The key for 6 differs only in its last byte.
    const std::string k = encodeKey({{KeyType::Long, false}}, {std::int64_t{5}});
    const std::string k2 = encodeKey({{KeyType::Long, false}}, {std::int64_t{6}});
    PageStore store;
    const BuiltIndex built =
        buildIndexPages({{k2, 3, 0}, {k, 9, 1}, {k, 2, 7}, {k, 9, 0}}, store.allocator(), 1);
    store.keep(built);
    EXPECT_EQ(built.uniqueKeyCount, 2u);
    // Equal keys are ordered by data page first, then by row, so page 2 row 7 comes before page 9
    // row 0.
    const std::vector<Entry> expected{{k, 2, 7}, {k, 9, 0}, {k, 9, 1}, {k2, 3, 0}};
    EXPECT_EQ(readIndexEntries(store.reader(), built.rootPage), expected);
}

TEST(IndexPages, RejectsAnEntryLargerThanAPage)
{
    PageStore store;
    // The 1800 key bytes alone fill the entry area; the 4-byte row pointer brings the entry to
    // 1804, which no page can hold.
    EXPECT_THROW(buildIndexPages({{std::string(1800, 'x'), 1, 0}}, store.allocator(), 1), std::length_error);
}

TEST(IndexPages, ReaderRefusesBrokenPages)
{
    PageStore store;
    Page notIndex{};
    // Neither the leaf type 0x04 nor the intermediate type 0x03.
    notIndex[0] = 0x01;
    store.pages[3] = notIndex;
    EXPECT_FALSE(readIndexEntries(store.reader(), 3).has_value());
    EXPECT_FALSE(readIndexEntries(store.reader(), 99).has_value());

    // An intermediate page that names itself as its child.
    const BuiltIndex built = buildIndexPages(textEntries(3000, 5, 3), store.allocator(), 1);
    store.keep(built);
    Page& root = store.pages.at(built.rootPage);
    // Overwrites the tail page number, bytes 16 to 19, little-endian. Following the tail now leads
    // back to the same page, so the reader has to give up instead of descending forever.
    for (int i = 0; i < 4; ++i) root[16 + i] = static_cast<std::uint8_t>((built.rootPage >> (8 * i)) & 0xFF);
    EXPECT_FALSE(readIndexEntries(store.reader(), built.rootPage).has_value());
}

} // namespace
} // namespace jet::index
