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

// What the level above needs of each page of a level is one entry: the last
// leaf entry below the page followed by the page's number (4 bytes,
// big-endian). The levels pass these entries on through an EntrySequence.
std::uint32_t childOf(const std::string& entry)
{
    std::uint32_t v = 0;
    for (std::size_t i = entry.size() - kChildPointerSize; i < entry.size(); ++i)
        v = (v << 8) | static_cast<std::uint8_t>(entry[i]);
    return v;
}

std::string upEntry(std::string_view lastLeafEntry, std::uint32_t number)
{
    std::string e(lastLeafEntry);
    appendBig(e, number, 4);
    return e;
}

class MemorySequence final : public EntrySequence {
public:
    void append(std::string_view bytes) override { entries_.emplace_back(bytes); }
    void rewind() override { next_ = 0; }
    bool next(std::string& out) override
    {
        if (next_ == entries_.size()) return false;
        out = entries_[next_++];
        return true;
    }

private:
    std::vector<std::string> entries_;
    std::size_t next_ = 0;
};

// The leaf level, filled as the entries stream in: the page being filled,
// and the page before it, held back until the number of the page after it
// is known (its next link). Each finished leaf leaves its last entry and
// number for the level above.
class LeafWriter {
public:
    LeafWriter(const std::function<std::uint32_t()>& allocatePage, std::uint32_t tdefPage,
               const PageSink& writePage, EntrySequence& above)
        : allocatePage_(allocatePage), tdefPage_(tdefPage), writePage_(writePage), above_(above)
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
            above_.append(upEntry({}, empty.number));
            firstPage_ = empty.number;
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
    std::uint32_t firstPage() const { return firstPage_; }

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
        above_.append(upEntry(current_.entries.back(), page.number));
        if (pageCount_ == 1) firstPage_ = page.number;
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
    EntrySequence& above_; // one entry per leaf page
    std::uint32_t firstPage_ = 0;
    Level current_;
    Level held_;
    std::size_t prefix_ = 0;
    std::size_t size_ = 0;
    std::size_t pageCount_ = 0;
};

// Plans one intermediate level from the entries of the level below (read
// once, in order), as planPages does with all of them in memory: fills each
// page greedily, makes the child after its written entries its tail, and
// allocates the page numbers in order. Passes one entry per page on to
// `above` and returns the pages.
std::vector<PlannedPage> planLevel(EntrySequence& below, EntrySequence& above,
                                   const std::function<std::uint32_t()>& allocatePage)
{
    std::vector<PlannedPage> pages;
    std::vector<std::string> current; // entries of the page being filled
    std::string lookahead;
    bool haveLookahead = false;
    std::size_t index = 0; // of the next entry of the level
    below.rewind();
    auto read = [&](std::string& out) {
        if (haveLookahead) {
            out = std::move(lookahead);
            haveLookahead = false;
            return true;
        }
        return below.next(out);
    };
    std::string e;
    while (read(e)) {
        if (e.size() > kEntryAreaSize) throw std::length_error("index entry too large for an index page");
        PlannedPage page;
        page.first = index++;
        current.assign(1, std::move(e));
        std::size_t prefix = std::min(current.front().size(), kMaxPrefixLength);
        std::size_t size = current.front().size();
        bool levelEnded = true;
        while (read(e)) {
            const std::size_t p = std::min(prefix, commonPrefix(current.front(), e));
            const std::size_t withNext =
                (p == prefix ? size : storedSize(current, 0, current.size(), p)) + e.size() - p;
            if (withNext > kEntryAreaSize) {
                levelEnded = false;
                break;
            }
            prefix = p;
            size = withNext;
            current.push_back(std::move(e));
            ++index;
        }
        page.last = index;
        page.prefix = current.size() > 1 ? prefix : 0;
        std::string tail;
        if (!levelEnded) {
            // The entry that did not fit is the tail child; the page is the
            // level's last when nothing follows it.
            page.hasTail = true;
            tail = std::move(e);
            ++index;
            if (below.next(lookahead))
                haveLookahead = true;
            else
                levelEnded = true;
        } else if (current.size() > 1) {
            // The level's last child: the tail instead of a written entry.
            --page.last;
            if (page.last - page.first == 1) page.prefix = 0;
            page.hasTail = true;
            tail = std::move(current.back());
            current.pop_back();
        }
        if (levelEnded && storedSize(current, 0, current.size(), 0) <= kEntryAreaSize) page.prefix = 0;
        page.number = allocatePage();
        const std::string& lastBelow = page.hasTail ? tail : current.back();
        above.append(upEntry(std::string_view(lastBelow).substr(0, lastBelow.size() - kChildPointerSize),
                             page.number));
        pages.push_back(page);
    }
    return pages;
}

// Lays out the pages of a planned intermediate level, reading its entries
// once more from the level below.
void writeLevel(EntrySequence& below, const std::vector<PlannedPage>& pages, std::uint32_t tdefPage,
                const PageSink& writePage)
{
    below.rewind();
    Level level;
    level.type = kIntermediatePage;
    std::string e;
    for (const PlannedPage& planned : pages) {
        level.entries.clear();
        level.child.clear();
        const std::size_t count = planned.last - planned.first + (planned.hasTail ? 1 : 0);
        for (std::size_t i = 0; i < count && below.next(e); ++i) {
            level.child.push_back(childOf(e));
            level.entries.push_back(std::move(e));
        }
        PlannedPage local = planned;
        local.first = 0;
        local.last = planned.last - planned.first;
        if (level.child.size() < count) throw std::length_error("index level cut short");
        writePage(planned.number, layOutPage(level, local, tdefPage));
    }
}

} // namespace

WrittenIndex writeIndexPages(const EntrySource& nextEntry, const std::function<std::uint32_t()>& allocatePage,
                             std::uint32_t tdefPage, const PageSink& writePage,
                             const SequenceFactory& makeSequence)
{
    const SequenceFactory inMemory = [] { return std::make_unique<MemorySequence>(); };
    const SequenceFactory& sequence = makeSequence ? makeSequence : inMemory;
    WrittenIndex written;

    // ---- leaves, as the entries come
    std::unique_ptr<EntrySequence> below = sequence();
    {
        LeafWriter leaves(allocatePage, tdefPage, writePage, *below);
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
        if (leaves.pageCount() == 1) {
            written.rootPage = leaves.firstPage();
            return written;
        }
    }

    // ---- intermediate levels until one page holds a level. A level's pages
    // are written once the level above has told which share a parent.
    std::unique_ptr<EntrySequence> levelEntries = sequence();
    std::vector<PlannedPage> pages = planLevel(*below, *levelEntries, allocatePage);
    while (pages.size() > 1) {
        std::unique_ptr<EntrySequence> aboveEntries = sequence();
        std::vector<PlannedPage> abovePages = planLevel(*levelEntries, *aboveEntries, allocatePage);
        for (std::size_t p = 0; p < abovePages.size(); ++p) {
            const PlannedPage& parent = abovePages[p];
            const std::size_t childEnd = parent.last + (parent.hasTail ? 1 : 0);
            for (std::size_t c = parent.first; c < childEnd; ++c) pages[c].parent = p;
        }
        Level linked;
        linked.pages = std::move(pages);
        linkPages(linked, false);
        writeLevel(*below, linked.pages, tdefPage, writePage);
        below = std::move(levelEntries);
        levelEntries = std::move(aboveEntries);
        pages = std::move(abovePages);
    }
    writeLevel(*below, pages, tdefPage, writePage);
    written.rootPage = pages.front().number;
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
