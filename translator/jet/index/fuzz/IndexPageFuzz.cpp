// Feeds arbitrary bytes to the index page reader: a page as found in a file
// must never make it read outside the page, whatever it holds.
#include "jet/index/Index.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    jet::index::Page page{};
    std::memcpy(page.data(), data, std::min(size, page.size()));
    (void)jet::index::decodeIndexPage(page);

    // The same page as the root of an index whose every page it is.
    (void)jet::index::readIndexEntries(
        [&](std::uint32_t, jet::index::Page& out) {
            out = page;
            return true;
        },
        1);
    return 0;
}
