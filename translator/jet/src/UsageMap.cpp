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
        r[0] = 0;   // inline, starting at page 0 as the engine writes small maps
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
        row.assign(kUsageMapRowSize, '\0');   // does not fit after rounding: use a reference map
    }
    r[0] = 1;
    std::size_t i = 0;
    while (i < pages.size()) {
        const std::uint32_t slot = pages[i] / kPagesPerMapPage;
        if (slot >= kReferenceMapPointers) return makeError(kErrDiskFull);   // beyond 1 GB: the format's limit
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

} // namespace jet
