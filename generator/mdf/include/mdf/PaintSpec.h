// Paint specifications: records that repaint the elements of one feature,
// named by the keys of their identity, with a colour, line style, weight
// and fill colour. Read from lines of two forms:
//   plain  (6 fields): key1, key3, colour, style, weight, fill colour -> form 'M'
//   TALVEN (7 fields): key1, key2, key3, colour, style, weight, fill  -> form 'F'
// Fields are separated by commas; every run of digits in a field is a
// number, kept when it lies in the field's range; all other characters
// (signs, blanks, letters) are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mdf {

struct PaintSpec {
    char form = 'M';        // 'M' plain, 'F' TALVEN
    std::int32_t key1 = -1; // plain: 1..32767 (16-bit); TALVEN: 1 or more
    std::int32_t key2 = -1; // plain: -1; TALVEN: 1 or more
    std::int32_t key3 = -1; // 1 or more
    std::int16_t talvenExtra1 = -1;
    std::int16_t talvenExtra2 = -1;
    std::uint8_t talvenExtra3 = 255;
    std::int16_t color = -1;     // value A: 0..511, -1 = not given
    std::int16_t style = -1;     // value B: 0..7
    std::int16_t weight = -1;    // value C: 0..31
    std::int16_t fillColor = -1; // value D: 0..511
};

// The run's records in the order their lines were accepted.
using PaintSpecTable = std::vector<PaintSpec>;

// Each reads one line and appends its record when the keys are present; a
// line that cannot be used adds nothing.
void ReadPlainPaintSpecLine(PaintSpecTable& table, std::string_view line);
void ReadTalvenPaintSpecLine(PaintSpecTable& table, std::string_view line);

enum class PaintSpecForm { Plain, Talven };

// Reads a paint specification file as text and hands every piece of at most
// 99 characters to the line reader of the form (a longer line is read as
// several). False when the file cannot be opened or read.
bool ReadPaintSpecFile(const std::string& path, PaintSpecForm form, PaintSpecTable& table);

} // namespace mdf
