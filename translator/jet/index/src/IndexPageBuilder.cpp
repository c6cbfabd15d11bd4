// Builds the pages of one index from all its entries at once, bottom up.
//
// Each level is filled page by page in index order, as full as the entry
// area allows once the prefix shared by the page's entries is stored only
// once. This is how the pages of a compacted Access 97 database look: every
// page but the last of a level is packed and prefix-compressed, the last one
// is left uncompressed.
//
// An intermediate page has one entry per child page: the child's last leaf
// entry followed by the child's page number. On the rightmost intermediate
// page of each level the last child is not written as an entry but named as
// the page's tail, where Jet appends new rows.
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
    for (int i = 0; i < 4; ++i)
        page[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

void appendBig(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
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
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// A page's worth of entries: [first, last) of the level's list, with the
// prefix length they share.
struct PageSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t prefix = 0;
};

// Size of entries [first, last) stored with a shared prefix of length p.
std::size_t storedSize(const std::vector<std::string>& entries, std::size_t first,
                       std::size_t last, std::size_t p)
{
    std::size_t size = 0;
    for (std::size_t i = first; i < last; ++i)
        size += entries[i].size() - (i == first ? 0 : p);
    return size;
}

// Splits one level's entries into pages, greedily.
std::vector<PageSpan> splitIntoPages(const std::vector<std::string>& entries)
{
    std::vector<PageSpan> spans;
    std::size_t first = 0;
    while (first < entries.size()) {
        if (entries[first].size() > kEntryAreaSize)
            throw std::length_error("index entry too large for an index page");
        // Entries after the first all share a prefix with it that can only
        // shrink as more are taken; running size kept for that prefix.
        std::size_t prefix = std::min(entries[first].size(), kMaxPrefixLength);
        std::size_t size = entries[first].size();
        std::size_t last = first + 1;
        while (last < entries.size()) {
            const std::size_t p = std::min(prefix, commonPrefix(entries[first], entries[last]));
            const std::size_t withNext = (p == prefix ? size : storedSize(entries, first, last, p)) +
                                         entries[last].size() - p;
            if (withNext > kEntryAreaSize)
                break;
            prefix = p;
            size = withNext;
            ++last;
        }
        spans.push_back({first, last, last - first > 1 ? prefix : 0});
        first = last;
    }
    // The last page of a level is stored without a prefix when it fits so.
    PageSpan& tail = spans.back();
    if (storedSize(entries, tail.first, tail.last, 0) <= kEntryAreaSize)
        tail.prefix = 0;
    return spans;
}

struct PageHeader {
    std::uint8_t type = kLeafPage;
    std::uint32_t tdefPage = 0;
    std::uint32_t prevPage = 0;
    std::uint32_t nextPage = 0;
    std::uint32_t tailPage = 0;
};

Page layOutPage(const PageHeader& header, const std::vector<std::string>& entries,
                std::size_t first, std::size_t last, std::size_t prefix)
{
    Page page{};
    page[0] = header.type;
    page[1] = 0x01;
    putLittle32(page, kOffsetTdefPage, header.tdefPage);
    putLittle32(page, kOffsetPrevPage, header.prevPage);
    putLittle32(page, kOffsetNextPage, header.nextPage);
    putLittle32(page, kOffsetTailPage, header.tailPage);
    page[kOffsetPrefixLength] = static_cast<std::uint8_t>(prefix);
    page[kOffsetLevelMark] = header.type == kIntermediatePage ? 0x01 : 0x00;

    std::size_t end = 0;   // within the entry area
    for (std::size_t i = first; i < last; ++i) {
        const std::size_t skip = i == first ? 0 : prefix;
        const std::string& e = entries[i];
        std::memcpy(page.data() + kOffsetEntries + end, e.data() + skip, e.size() - skip);
        end += e.size() - skip;
        page[kOffsetEntryMap + end / 8] |= static_cast<std::uint8_t>(1u << (end % 8));
    }
    putLittle16(page, kOffsetFreeSpace,
                static_cast<std::uint16_t>(kEntryAreaSize - end));
    return page;
}

// One page of a level, as its parent needs to know it.
struct ChildPage {
    std::uint32_t number = 0;
    std::string lastLeafEntry;   // key + row pointer of the last row below it
};

} // namespace

bool entryLess(const Entry& a, const Entry& b)
{
    // Jet orders whole entries as bytes: the key, then the big-endian page
    // and the row. Keys never are a proper prefix of one another, so this
    // is the key order with ties broken by row position.
    const int c = std::memcmp(a.key.data(), b.key.data(), std::min(a.key.size(), b.key.size()));
    if (c != 0)
        return c < 0;
    if (a.key.size() != b.key.size())
        return a.key.size() < b.key.size();
    if ((a.page & 0xFFFFFF) != (b.page & 0xFFFFFF))
        return (a.page & 0xFFFFFF) < (b.page & 0xFFFFFF);
    return a.row < b.row;
}

void sortEntries(std::vector<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(), entryLess);
}

BuiltIndex buildIndexPages(std::vector<Entry> entries,
                           const std::function<std::uint32_t()>& allocatePage,
                           std::uint32_t tdefPage)
{
    sortEntries(entries);

    BuiltIndex built;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || entries[i].key != entries[i - 1].key)
            ++built.uniqueKeyCount;
    }

    // ---- leaf level
    std::vector<std::string> level;
    level.reserve(entries.size());
    for (const Entry& e : entries)
        level.push_back(leafEntryBytes(e));

    if (level.empty()) {
        const std::uint32_t number = allocatePage();
        PageHeader header;
        header.tdefPage = tdefPage;
        built.pages.emplace_back(number, layOutPage(header, level, 0, 0, 0));
        built.rootPage = number;
        return built;
    }

    std::vector<std::string> lastLeafOfEntry = level;   // what a parent entry repeats
    std::vector<std::uint32_t> childOfEntry;             // intermediate levels only
    std::uint8_t type = kLeafPage;

    for (;;) {
        // On the rightmost intermediate page the last child becomes the tail.
        const bool intermediate = type == kIntermediatePage;
        const bool useTail = intermediate && level.size() > 1;
        const std::size_t written = useTail ? level.size() - 1 : level.size();
        const std::vector<std::string> shown(level.begin(), level.begin() + written);

        std::vector<PageSpan> spans = splitIntoPages(shown);
        std::vector<std::uint32_t> numbers;
        for (std::size_t i = 0; i < spans.size(); ++i)
            numbers.push_back(allocatePage());

        std::vector<ChildPage> parents;
        for (std::size_t p = 0; p < spans.size(); ++p) {
            PageHeader header;
            header.type = type;
            header.tdefPage = tdefPage;
            header.prevPage = p > 0 ? numbers[p - 1] : 0;
            header.nextPage = p + 1 < spans.size() ? numbers[p + 1] : 0;
            std::size_t lastBelow = spans[p].last - 1;
            if (useTail && p + 1 == spans.size()) {
                header.tailPage = childOfEntry.back();
                lastBelow = level.size() - 1;
            }
            built.pages.emplace_back(
                numbers[p], layOutPage(header, shown, spans[p].first, spans[p].last, spans[p].prefix));
            parents.push_back({numbers[p], lastLeafOfEntry[lastBelow]});
        }

        if (parents.size() == 1) {
            built.rootPage = parents.front().number;
            return built;
        }

        // ---- next level up: one entry per page of this level
        level.clear();
        lastLeafOfEntry.clear();
        childOfEntry.clear();
        for (const ChildPage& child : parents) {
            std::string e = child.lastLeafEntry;
            appendBig(e, child.number, 4);
            level.push_back(std::move(e));
            lastLeafOfEntry.push_back(child.lastLeafEntry);
            childOfEntry.push_back(child.number);
        }
        type = kIntermediatePage;
    }
}

} // namespace jet::index
