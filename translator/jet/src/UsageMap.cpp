// Inline and reference usage maps.
#include "UsageMap.h"

#include "Errors.h"

#include <algorithm>

namespace jet {

using namespace format;

Status buildUsageMap(std::vector<std::uint32_t> pages, PageFile& file, std::string& row)
{
    std::sort(pages.begin(), pages.end());
    row.assign(kUsageMapRowSize, '\0');
    auto* r = reinterpret_cast<std::uint8_t*>(row.data());
    if (pages.empty() || pages.back() < kInlineMapPages) {
        r[0] = 0; // inline, starting at page 0 as the engine writes small maps
        for (std::uint32_t p : pages) r[5 + p / 8] |= std::uint8_t(1 << (p % 8));
        return success();
    }
    if (pages.back() - pages.front() < kInlineMapPages) {
        const std::uint32_t start = pages.front() & ~7u;
        r[0] = 0;
        put32(r + 1, start);
        for (std::uint32_t p : pages) {
            const std::uint32_t bit = p - start;
            if (bit < kInlineMapPages) r[5 + bit / 8] |= std::uint8_t(1 << (bit % 8));
        }
        if (pages.back() - start < kInlineMapPages) return success();
        row.assign(kUsageMapRowSize, '\0'); // does not fit after rounding: use a reference map
    }
    r[0] = 1;
    std::size_t i = 0;
    while (i < pages.size()) {
        const std::uint32_t slot = pages[i] / kPagesPerMapPage;
        if (slot >= kReferenceMapPointers) return makeError(kErrDiskFull); // beyond 1 GB: the format's limit
        PageBuffer map{};
        map[0] = kPageUsageMap;
        map[1] = 0x01;
        for (; i < pages.size() && pages[i] / kPagesPerMapPage == slot; ++i) {
            const std::uint32_t bit = pages[i] % kPagesPerMapPage;
            map[4 + bit / 8] |= std::uint8_t(1 << (bit % 8));
        }
        const std::uint32_t mapPage = file.allocate();
        if (Status s = file.write(mapPage, map); !s) return s;
        put32(r + 1 + 4 * slot, mapPage);
    }
    return success();
}

// The global free-page map: the file's free pages and those past its end.
// Up to 1024 pages it is inline from page 0, as Access writes it; a larger
// file gets a reference map. Its bitmap pages are taken first, so that the
// pages they take are no longer among the free ones they list.
Status buildFreePageMap(PageFile& file, std::string& row)
{
    if (file.pageCount() <= kInlineMapPages) {
        std::vector<std::uint32_t> pages = file.freePages();
        for (std::uint32_t p = file.pageCount(); p < kInlineMapPages; ++p) pages.push_back(p);
        return buildUsageMap(std::move(pages), file, row);
    }
    std::vector<std::uint32_t> mapPages;
    while (mapPages.size() * kPagesPerMapPage < file.pageCount()) {
        if (mapPages.size() == kReferenceMapPointers) break; // 1 GB: the format's limit
        mapPages.push_back(file.allocate());
    }
    std::vector<PageBuffer> maps(mapPages.size());
    for (PageBuffer& m : maps) {
        m.fill(0);
        m[0] = kPageUsageMap;
        m[1] = 0x01;
    }
    auto mark = [&](std::uint32_t p) {
        const std::size_t slot = p / kPagesPerMapPage, bit = p % kPagesPerMapPage;
        if (slot < maps.size()) maps[slot][4 + bit / 8] |= std::uint8_t(1 << (bit % 8));
    };
    for (std::uint32_t p : file.freePages()) mark(p);
    for (std::uint32_t p = file.pageCount(); p < maps.size() * kPagesPerMapPage; ++p) mark(p);
    row.assign(kUsageMapRowSize, '\0');
    auto* r = reinterpret_cast<std::uint8_t*>(row.data());
    r[0] = 1;
    for (std::size_t k = 0; k < maps.size(); ++k) {
        if (Status s = file.write(mapPages[k], maps[k]); !s) return s;
        put32(r + 1 + 4 * k, mapPages[k]);
    }
    return success();
}

} // namespace jet
