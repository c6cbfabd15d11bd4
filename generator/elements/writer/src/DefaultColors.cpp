// The colour table a `colortable` block starts from: the same default
// colours the map generator uses when a design file has no colour table.
#include "dgnwrite/Description.h"

namespace dgnwrite {

std::array<std::array<std::uint8_t, 3>, 256> DefaultColorEntries()
{
    std::array<std::array<std::uint8_t, 3>, 256> entries{};
    static const std::uint8_t kFirst[16][3] = {
        {0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {0, 255, 0},    {255, 0, 0},     {255, 255, 0},
        {255, 0, 255}, {255, 127, 0},   {0, 255, 255}, {64, 64, 64},   {192, 192, 192}, {254, 0, 96},
        {160, 224, 0}, {0, 254, 160},   {128, 0, 160}, {176, 176, 176}};
    for (int i = 0; i < 16; ++i) entries[i] = {kFirst[i][0], kFirst[i][1], kFirst[i][2]};
    // Entries 16..255: eight colours repeated twice per intensity level.
    for (int i = 16; i < 256; ++i) {
        const int k = (i - 16) / 16;
        const auto l = static_cast<std::uint8_t>(240 - 15 * k);
        const auto o = static_cast<std::uint8_t>(122 - 5 * k);
        const std::array<std::uint8_t, 3> palette[8] = {{0, l, l}, {l, l, l}, {0, 0, l}, {0, l, 0},
                                                        {l, 0, 0}, {l, l, 0}, {l, 0, l}, {l, o, 0}};
        entries[i] = palette[(i - 16) % 8];
    }
    return entries;
}

} // namespace dgnwrite
