// Number encodings of DGN version 7 design files, as written by dgnwrite.
//
// A design file is a sequence of 16-bit little-endian words. On top of that:
//  - 32-bit integers (coordinates, counts, angles) are stored as two words,
//    the high word first ("middle-endian");
//  - element range values are 32-bit integers in offset binary (top bit
//    inverted) stored the same way;
//  - reals are 64-bit VAX D-format values stored as four words.
#pragma once

#include <cstdint>
#include <vector>

namespace dgnwrite {

using Bytes = std::vector<std::uint8_t>;

// Appends one little-endian 16-bit word.
void PutWord(Bytes& out, std::uint16_t value);

// Appends a 32-bit integer, high word first.
void PutInt32(Bytes& out, std::int32_t value);

// Appends a range value: the integer with bit 31 inverted, high word first.
void PutRangeValue(Bytes& out, std::int32_t value);

// Appends an IEEE double as a VAX D-format real. Returns false (and appends
// eight zero bytes) when the value is outside the VAX range (about
// 1.7e38); zero, denormals and values too small for VAX give 0.0.
bool PutVaxDouble(Bytes& out, double value);

// Writes a 32-bit integer high word first at the given position (used to
// patch fields after the element has been laid out).
void StoreInt32(Bytes& out, std::size_t offset, std::int32_t value);
void StoreWord(Bytes& out, std::size_t offset, std::uint16_t value);

// The reverse conversions, for tests and for the writer's own checks.
std::int32_t ReadInt32(const std::uint8_t* p);
std::int32_t ReadRangeValue(const std::uint8_t* p);
double ReadVaxDouble(const std::uint8_t* p);

} // namespace dgnwrite
