// Reads Jet 3.0 index pages back: one page at a time, or a whole index by
// walking down from its root.
#include "jet/index/Index.h"

#include "PageFormat.h"

#include <set>

namespace jet::index {

using namespace detail;

namespace {

std::uint16_t little16(const Page& p, std::size_t at)
{
    return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

std::uint32_t little32(const Page& p, std::size_t at)
{
    return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
           (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

std::uint32_t big(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// Limit on the depth of the tree, to stop on pages that point in a circle.
constexpr int kMaxDepth = 16;

bool walk(const PageReader& fetchPage, std::uint32_t pageNumber, int depth, std::set<std::uint32_t>& seen,
          std::vector<Entry>& out)
{
    if (depth > kMaxDepth || !seen.insert(pageNumber).second) return false;
    Page page;
    if (!fetchPage(pageNumber, page)) return false;
    std::optional<DecodedIndexPage> decoded = decodeIndexPage(page);
    if (!decoded) return false;
    if (decoded->type == kLeafPage) {
        out.insert(out.end(), decoded->entries.begin(), decoded->entries.end());
        return true;
    }
    for (std::uint32_t child : decoded->childPages) {
        if (!walk(fetchPage, child, depth + 1, seen, out)) return false;
    }
    if (decoded->tailPage != 0) return walk(fetchPage, decoded->tailPage, depth + 1, seen, out);
    return true;
}

} // namespace

std::optional<DecodedIndexPage> decodeIndexPage(const Page& page)
{
    DecodedIndexPage d;
    d.type = page[0];
    if (d.type != kLeafPage && d.type != kIntermediatePage) return std::nullopt;
    d.freeSpace = little16(page, kOffsetFreeSpace);
    d.tdefPage = little32(page, kOffsetTdefPage);
    d.prevPage = little32(page, kOffsetPrevPage);
    d.nextPage = little32(page, kOffsetNextPage);
    d.tailPage = little32(page, kOffsetTailPage);
    d.prefixLength = page[kOffsetPrefixLength];

    const bool leaf = d.type == kLeafPage;
    const std::size_t trailer = kRowPointerSize + (leaf ? 0 : kChildPointerSize);

    std::string prefix;
    std::size_t start = 0;
    for (std::size_t bit = 1; bit <= kEntryAreaSize; ++bit) {
        if (!(page[kOffsetEntryMap + bit / 8] & (1u << (bit % 8)))) continue;
        std::string bytes(reinterpret_cast<const char*>(page.data() + kOffsetEntries + start), bit - start);
        if (d.entries.empty()) {
            if (bytes.size() < d.prefixLength) return std::nullopt;
            prefix = bytes.substr(0, d.prefixLength);
        } else {
            bytes.insert(0, prefix);
        }
        if (bytes.size() < trailer) return std::nullopt;

        const std::size_t keyLength = bytes.size() - trailer;
        Entry e;
        e.key = bytes.substr(0, keyLength);
        e.page = big(bytes, keyLength, 3);
        e.row = static_cast<std::uint8_t>(bytes[keyLength + 3]);
        d.entries.push_back(std::move(e));
        if (!leaf) d.childPages.push_back(big(bytes, keyLength + kRowPointerSize, 4));
        start = bit;
    }
    return d;
}

std::optional<std::vector<Entry>> readIndexEntries(const PageReader& fetchPage, std::uint32_t rootPage)
{
    std::vector<Entry> entries;
    std::set<std::uint32_t> seen;
    if (!walk(fetchPage, rootPage, 0, seen, entries)) return std::nullopt;
    return entries;
}

} // namespace jet::index
