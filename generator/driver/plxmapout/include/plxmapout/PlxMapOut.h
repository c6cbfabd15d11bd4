// plxmapout: the branding text of a map.
//
// On this platform the text comes from the environment variable
// PLENVIA_BRAND_TEXT (empty when unset).
#pragma once

#include <cstddef>

namespace mdf {
class MapDefinition;
}

// Size of the brand text buffer, terminator included.
inline constexpr std::size_t kBrandTextSize = 120;

// Fills brandText (kBrandTextSize bytes) with the branding text for the map
// definition (which may be null); reserved must be 0. Returns 0 when the
// buffer holds the text (possibly empty); non-zero, with an empty buffer,
// when the text is longer than the buffer holds or an argument is invalid.
int PLXGetBrand(const mdf::MapDefinition* map, char* brandText, int reserved);
