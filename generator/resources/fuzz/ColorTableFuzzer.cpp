// libFuzzer target: the colour-table reader must take design files of any
// bytes without crashing or reading past what it was given. Each input is
// written to a file of its own (tables are cached by path) and resolved
// through a fresh cache, so the first type-5 level-1 element search, the
// stepping over of long, deleted and zero-header elements and the fallback
// to the default table are all exercised. The sample seed file
// (samples/project/dgn/seed.dgn) is a good first corpus entry.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>

#include "resources/ColorTable.h"

namespace {

// The search as the element-by-element reading of the file always made it:
// the first element that is neither deleted nor has a first word of 0, no
// longer than 1,520 bytes, read whole, of type 5 on level 1 and at least
// 806 bytes; the end word or the end of the bytes ends it. True when found.
bool ReferenceSearch(const std::uint8_t* data, std::size_t size, std::uint8_t entries[256][3])
{
    std::size_t at = 0;
    while (size >= 4 && at <= size - 4) {
        const std::uint8_t* header = data + at;
        const unsigned word0 = header[0] | (header[1] << 8);
        if (word0 == 0xFFFF) return false;
        const std::size_t bytes = 4 + 2 * std::size_t(header[2] | (header[3] << 8));
        if (word0 == 0 || (word0 & 0x8000) || bytes > 1520) {
            at += bytes;
            continue;
        }
        if (size - at < bytes) return false;
        if ((header[1] & 0x7F) == 5 && (header[0] & 0x3F) == 1 && bytes >= 806) {
            std::memcpy(entries, header + 38, 768);
            return true;
        }
        at += bytes;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static long run = 0;
    const std::string path =
        "/tmp/plenvia-colortable-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(run++) + ".dgn";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::uint8_t entries[256][3];
    char message[256];
    const bool found = resources::LoadColorTableFile(path.c_str(), entries, message, sizeof message) == 0;

    // The search handed the same bytes in pieces (of a size taken from the
    // input) finds the same table.
    resources::ColorTableSearch search;
    const std::size_t piece = size ? 1 + data[0] % 61 : 1;
    for (std::size_t at = 0; at < size && !search.Done(); at += piece)
        search.Feed(at, data + at, std::min(piece, size - at));
    search.End(size);
    std::uint8_t reference[256][3];
    if (ReferenceSearch(data, size, reference) != found ||
        (found && std::memcmp(reference, entries, 768) != 0))
        std::abort();
    if (search.Result() == resources::ColorTableSearch::State::Lost ||
        (search.Result() == resources::ColorTableSearch::State::Found) != found ||
        (found && std::memcmp(search.Entries(), entries, 768) != 0))
        std::abort();

    resources::ColorTableCache cache;
    std::uint8_t rgb[3];
    resources::ColorTable* used = nullptr;
    for (const char* colour : {"0", "1", "254", "255", "256", "-1", "7x"})
        resources::ResolveColor(cache, message, sizeof message, rgb, &used, colour, path.c_str());
    std::remove(path.c_str());
    return 0;
}
