// Builds the pages of one index from all its entries at once, bottom up.
//
// Each level is filled page by page in index order, as full as the entry
// area allows once the prefix shared by the page's entries is stored only
// once. This is how the pages of a compacted Access 97 database look: every
// page but the last of a level is packed and prefix-compressed, the last one
// is left uncompressed.
//
// An intermediate page has one entry per child page: the child's last leaf
// entry followed by the child's page number; but when it has more than one
// child, its last child is not written as an entry, only named as the
// page's tail. Leaves are chained from first to last; intermediate pages
// only to the pages that share their parent.
#include "jet/index/Index.h"

#include "PageFormat.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace jet::index {

using namespace detail;

namespace {

void putLittle16(Page& page, std::size_t at, std::uint16_t v)
{
    page[at] = static_cast<std::uint8_t>(v & 0xFF);
    page[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void putLittle32(Page& page, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) page[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

void appendBig(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string leafEntryBytes(const Entry& e)
{
    std::string bytes = e.key;
    appendBig(bytes, e.page & 0xFFFFFF, 3);
    bytes.push_back(static_cast<char>(e.row));
    return bytes;
}

std::size_t commonPrefix(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Size of entries [first, last) stored with a shared prefix of length p.
std::size_t storedSize(const std::vector<std::string>& entries, std::size_t first, std::size_t last,
                       std::size_t p)
{
    std::size_t size = 0;
    for (std::size_t i = first; i < last; ++i) size += entries[i].size() - (i == first ? 0 : p);
    return size;
}

// How many entries from `first` on fit on one page, greedily, and the
// prefix they then share (0 for a single entry).
std::pair<std::size_t, std::size_t> fillPage(const std::vector<std::string>& entries, std::size_t first)
{
    if (entries[first].size() > kEntryAreaSize)
        throw std::length_error("index entry too large for an index page");
    // The prefix shared with the first entry can only shrink as entries
    // are added; the running size is kept for the current prefix.
    std::size_t prefix = std::min(entries[first].size(), kMaxPrefixLength);
    std::size_t size = entries[first].size();
    std::size_t last = first + 1;
    while (last < entries.size()) {
        const std::size_t p = std::min(prefix, commonPrefix(entries[first], entries[last]));
        const std::size_t withNext =
            (p == prefix ? size : storedSize(entries, first, last, p)) + entries[last].size() - p;
        if (withNext > kEntryAreaSize) break;
        prefix = p;
        size = withNext;
        ++last;
    }
    return {last - first, last - first > 1 ? prefix : 0};
}

// One page being planned: which entries of its level it holds.
struct PlannedPage {
    std::uint32_t number = 0;
    std::size_t first = 0; // written entries [first, last) of the level
    std::size_t last = 0;
    std::size_t prefix = 0;
    bool hasTail = false;   // entry `last` is the page's tail child
    std::size_t parent = 0; // index of the parent page in the level above
    std::uint32_t prevPage = 0;
    std::uint32_t nextPage = 0;
};

struct Level {
    std::uint8_t type = kLeafPage;
    std::vector<std::string> entries;       // entry bytes as stored
    std::vector<std::string> lastLeafEntry; // per entry: last leaf entry below it
    std::vector<std::uint32_t> child;       // intermediate levels: child per entry
    std::vector<PlannedPage> pages;
};

// Splits a level into pages. On an intermediate level the child after the
// written entries of a page becomes its tail; a page with one child writes
// it as an entry.
void planPages(Level& level, const std::function<std::uint32_t()>& allocatePage)
{
    const bool intermediate = level.type == kIntermediatePage;
    const std::size_t n = level.entries.size();
    std::size_t first = 0;
    while (first < n) {
        auto [count, prefix] = fillPage(level.entries, first);
        PlannedPage page;
        page.first = first;
        page.last = first + count;
        page.prefix = prefix;
        const std::size_t children = count + (page.last < n ? 1 : 0);
        if (intermediate && children > 1) {
            if (page.last == n) {
                // The level's last child: the tail instead of a written
                // entry. The prefix still holds for the entries left; a
                // single entry has none.
                --page.last;
                if (page.last - page.first == 1) page.prefix = 0;
            }
            page.hasTail = true;
        }
        first = page.last + (page.hasTail ? 1 : 0);
        level.pages.push_back(page);
    }
    // The last page of a level is stored without a prefix when it fits so.
    PlannedPage& end = level.pages.back();
    if (storedSize(level.entries, end.first, end.last, 0) <= kEntryAreaSize) end.prefix = 0;

    for (PlannedPage& page : level.pages) page.number = allocatePage();
}

// Next and previous links: leaves are chained from the first to the last;
// intermediate pages only among pages with the same parent.
void linkPages(Level& level, bool acrossParents)
{
    for (std::size_t i = 0; i + 1 < level.pages.size(); ++i) {
        PlannedPage& a = level.pages[i];
        PlannedPage& b = level.pages[i + 1];
        if (acrossParents || a.parent == b.parent) {
            a.nextPage = b.number;
            b.prevPage = a.number;
        }
    }
}

Page layOutPage(const Level& level, const PlannedPage& planned, std::uint32_t tdefPage)
{
    Page page{};
    page[0] = level.type;
    page[1] = 0x01;
    putLittle32(page, kOffsetTdefPage, tdefPage);
    putLittle32(page, kOffsetPrevPage, planned.prevPage);
    putLittle32(page, kOffsetNextPage, planned.nextPage);
    putLittle32(page, kOffsetTailPage, planned.hasTail ? level.child[planned.last] : 0);
    page[kOffsetPrefixLength] = static_cast<std::uint8_t>(planned.prefix);
    page[kOffsetLevelMark] = level.type == kIntermediatePage ? 0x01 : 0x00;

    std::size_t end = 0; // within the entry area
    for (std::size_t i = planned.first; i < planned.last; ++i) {
        const std::size_t skip = i == planned.first ? 0 : planned.prefix;
        const std::string& e = level.entries[i];
        std::memcpy(page.data() + kOffsetEntries + end, e.data() + skip, e.size() - skip);
        end += e.size() - skip;
        page[kOffsetEntryMap + end / 8] |= static_cast<std::uint8_t>(1u << (end % 8));
    }
    putLittle16(page, kOffsetFreeSpace, static_cast<std::uint16_t>(kEntryAreaSize - end));
    return page;
}

} // namespace

bool entryLess(const Entry& a, const Entry& b)
{
    // Jet orders whole entries as bytes: the key, then the big-endian page
    // and the row. Keys never are a proper prefix of one another, so this
    // is the key order with ties broken by row position.
    const int c = std::memcmp(a.key.data(), b.key.data(), std::min(a.key.size(), b.key.size()));
    if (c != 0) return c < 0;
    if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
    if ((a.page & 0xFFFFFF) != (b.page & 0xFFFFFF)) return (a.page & 0xFFFFFF) < (b.page & 0xFFFFFF);
    return a.row < b.row;
}

void sortEntries(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), entryLess);
}

namespace {

// What the level above needs of each page of a level: the last leaf entry
// below the page and the page's number.
struct PageSummary {
    std::vector<std::string> lastLeafEntry;
    std::vector<std::uint32_t> number;
};

// The leaf level, filled as the entries stream in: the page being filled,
// and the page before it, held back until the number of the page after it
// is known (its next link). Each finished leaf leaves its last entry and
// number for the level above.
class LeafWriter {
public:
    LeafWriter(const std::function<std::uint32_t()>& allocatePage, std::uint32_t tdefPage,
               const PageSink& writePage, PageSummary& summary)
        : allocatePage_(allocatePage), tdefPage_(tdefPage), writePage_(writePage), summary_(summary)
    {}

    void add(std::string bytes)
    {
        if (current_.entries.empty()) {
            start(std::move(bytes));
            return;
        }
        const std::vector<std::string>& entries = current_.entries;
        const std::size_t p = std::min(prefix_, commonPrefix(entries.front(), bytes));
        const std::size_t withNext =
            (p == prefix_ ? size_ : storedSize(entries, 0, entries.size(), p)) + bytes.size() - p;
        if (withNext > kEntryAreaSize) {
            closePage();
            start(std::move(bytes));
            return;
        }
        prefix_ = p;
        size_ = withNext;
        current_.entries.push_back(std::move(bytes));
    }

    // Ends the level: the last page, stored without a prefix when it fits so
    // (one empty page when there were no entries).
    void finish()
    {
        if (current_.entries.empty()) {
            PlannedPage empty{allocatePage_(), 0, 0, 0, false, 0, 0, 0};
            summary_.lastLeafEntry.emplace_back();
            summary_.number.push_back(empty.number);
            pageCount_ = 1;
            writePage_(empty.number, layOutPage(current_, empty, tdefPage_));
            return;
        }
        closePage();
        PlannedPage& end = held_.pages.front();
        if (storedSize(held_.entries, 0, held_.entries.size(), 0) <= kEntryAreaSize) end.prefix = 0;
        writeHeld();
    }

    std::size_t pageCount() const { return pageCount_; }

private:
    void start(std::string bytes)
    {
        if (bytes.size() > kEntryAreaSize) throw std::length_error("index entry too large for an index page");
        prefix_ = std::min(bytes.size(), kMaxPrefixLength);
        size_ = bytes.size();
        current_.entries.push_back(std::move(bytes));
    }

    void closePage()
    {
        PlannedPage page;
        page.number = allocatePage_();
        page.first = 0;
        page.last = current_.entries.size();
        page.prefix = page.last > 1 ? prefix_ : 0;
        ++pageCount_;
        summary_.lastLeafEntry.push_back(current_.entries.back());
        summary_.number.push_back(page.number);
        if (!held_.pages.empty()) {
            held_.pages.front().nextPage = page.number;
            page.prevPage = held_.pages.front().number;
            writeHeld();
        }
        std::swap(held_.entries, current_.entries);
        current_.entries.clear();
        held_.pages.assign(1, page);
    }

    void writeHeld()
    {
        writePage_(held_.pages.front().number, layOutPage(held_, held_.pages.front(), tdefPage_));
        held_.pages.clear();
    }

    const std::function<std::uint32_t()>& allocatePage_;
    std::uint32_t tdefPage_;
    const PageSink& writePage_;
    PageSummary& summary_; // one entry per leaf page
    Level current_;
    Level held_;
    std::size_t prefix_ = 0;
    std::size_t size_ = 0;
    std::size_t pageCount_ = 0;
};

} // namespace

WrittenIndex writeIndexPages(const EntrySource& nextEntry, const std::function<std::uint32_t()>& allocatePage,
                             std::uint32_t tdefPage, const PageSink& writePage)
{
    WrittenIndex written;

    // ---- leaves, as the entries come
    PageSummary below;
    {
        LeafWriter leaves(allocatePage, tdefPage, writePage, below);
        Entry entry;
        std::string previousKey;
        bool first = true;
        while (nextEntry(entry)) {
            if (first || entry.key != previousKey) {
                ++written.uniqueKeyCount;
                previousKey = entry.key;
            }
            first = false;
            leaves.add(leafEntryBytes(entry));
        }
        leaves.finish();
    }
    if (below.number.size() == 1) {
        written.rootPage = below.number.front();
        return written;
    }

    // ---- intermediate levels until one page holds a level
    std::vector<Level> levels;
    while (true) {
        Level above;
        above.type = kIntermediatePage;
        for (std::size_t c = 0; c < below.number.size(); ++c) {
            std::string e = below.lastLeafEntry[c];
            appendBig(e, below.number[c], 4);
            above.entries.push_back(std::move(e));
            above.lastLeafEntry.push_back(std::move(below.lastLeafEntry[c]));
            above.child.push_back(below.number[c]);
        }
        planPages(above, allocatePage);
        if (!levels.empty()) {
            std::vector<PlannedPage>& children = levels.back().pages;
            for (std::size_t p = 0; p < above.pages.size(); ++p) {
                const PlannedPage& parent = above.pages[p];
                const std::size_t childEnd = parent.last + (parent.hasTail ? 1 : 0);
                for (std::size_t c = parent.first; c < childEnd; ++c) children[c].parent = p;
            }
        }
        below = {};
        for (const PlannedPage& page : above.pages) {
            const std::size_t lastBelow = page.hasTail ? page.last : page.last - 1;
            below.lastLeafEntry.push_back(above.lastLeafEntry[lastBelow]);
            below.number.push_back(page.number);
        }
        levels.push_back(std::move(above));
        if (levels.back().pages.size() == 1) break;
    }

    for (std::size_t l = 0; l + 1 < levels.size(); ++l) linkPages(levels[l], false);
    for (const Level& level : levels)
        for (const PlannedPage& page : level.pages) writePage(page.number, layOutPage(level, page, tdefPage));
    written.rootPage = levels.back().pages.front().number;
    return written;
}

BuiltIndex buildIndexPages(std::vector<Entry> entries, const std::function<std::uint32_t()>& allocatePage,
                           std::uint32_t tdefPage)
{
    sortEntries(entries);
    BuiltIndex built;
    std::size_t next = 0;
    const WrittenIndex written = writeIndexPages(
        [&](Entry& out) {
            if (next == entries.size()) return false;
            out = std::move(entries[next++]);
            return true;
        },
        allocatePage, tdefPage,
        [&](std::uint32_t number, const Page& page) { built.pages.emplace_back(number, page); });
    built.rootPage = written.rootPage;
    built.uniqueKeyCount = written.uniqueKeyCount;
    return built;
}

} // namespace jet::index
