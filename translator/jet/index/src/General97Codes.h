// The General sort order of Jet 3.0 (Access 97) for code page 1252 text:
// what each byte contributes to a text index key.
#pragma once

#include <array>
#include <cstdint>

namespace jet::index::detail {

enum class SortClass : std::uint8_t {
    Ignored,    // left out of the key altogether
    Plain,      // its weights only
    BaseLetter, // a letter that has accented forms; an accent after it
                // in the text has to account for it (see General97Text)
    Accented,   // weights of its base letter plus an accent code
};

struct SortCode {
    SortClass sortClass;
    std::uint8_t weightCount;            // 0, 1 or 2 (ligatures: Æ, Œ, ß)
    std::array<std::uint8_t, 2> weights; // primary sort weights
    std::uint8_t accent;                 // Accented: 4-bit accent code
};

// Indexed by the code page 1252 byte.
extern const std::array<SortCode, 256> kGeneral97Codes;

} // namespace jet::index::detail
