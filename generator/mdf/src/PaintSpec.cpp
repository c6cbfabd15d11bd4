// Paint specification line readers.

#include "mdf/PaintSpec.h"

#include "common/FileHandle.h"

#include <cstdio>
#include <limits>

namespace mdf {

namespace {

struct FieldRange {
    std::int64_t low;
    std::int64_t high;
};

constexpr std::int64_t kMaxKey = std::numeric_limits<std::int32_t>::max();

// Scans the line into at most fieldCount values (-1 = not given).
std::vector<std::int64_t> ScanFields(std::string_view line, const std::vector<FieldRange>& ranges)
{
    std::vector<std::int64_t> values(ranges.size(), -1);
    std::size_t field = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ',') {
            if (++field >= ranges.size()) break;
            ++i;
        } else if (c >= '0' && c <= '9') {
            std::int64_t number = 0;
            while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
                number = number * 10 + (line[i] - '0');
                if (number > kMaxKey) number = kMaxKey + 1; // out of every range, without overflow
                ++i;
            }
            if (number >= ranges[field].low && number <= ranges[field].high) values[field] = number;
        } else {
            ++i;
        }
    }
    return values;
}

std::int16_t Value16(std::int64_t value)
{
    return static_cast<std::int16_t>(value);
}

} // namespace

void ReadPlainPaintSpecLine(PaintSpecTable& table, std::string_view line)
{
    static const std::vector<FieldRange> kRanges = {{1, 32767}, {1, kMaxKey}, {0, 511},
                                                    {0, 7},     {0, 31},      {0, 511}};
    const std::vector<std::int64_t> v = ScanFields(line, kRanges);
    if (v[0] < 0 || v[1] < 0) return;
    PaintSpec paint;
    paint.form = 'M';
    paint.key1 = static_cast<std::int32_t>(v[0]);
    paint.key2 = -1;
    paint.key3 = static_cast<std::int32_t>(v[1]);
    paint.color = Value16(v[2]);
    paint.style = Value16(v[3]);
    paint.weight = Value16(v[4]);
    paint.fillColor = Value16(v[5]);
    table.push_back(paint);
}

void ReadTalvenPaintSpecLine(PaintSpecTable& table, std::string_view line)
{
    static const std::vector<FieldRange> kRanges = {{1, kMaxKey}, {1, kMaxKey}, {1, kMaxKey}, {0, 511},
                                                    {0, 7},       {0, 31},      {0, 511}};
    const std::vector<std::int64_t> v = ScanFields(line, kRanges);
    if (v[0] < 0 || v[1] < 0 || v[2] < 0) return;
    PaintSpec paint;
    paint.form = 'F';
    paint.key1 = static_cast<std::int32_t>(v[0]);
    paint.key2 = static_cast<std::int32_t>(v[1]);
    paint.key3 = static_cast<std::int32_t>(v[2]);
    paint.talvenExtra1 = -1;
    paint.talvenExtra2 = -1;
    paint.talvenExtra3 = 255;
    paint.color = Value16(v[3]);
    paint.style = Value16(v[4]);
    paint.weight = Value16(v[5]);
    paint.fillColor = Value16(v[6]);
    table.push_back(paint);
}

bool ReadPaintSpecFile(const std::string& path, PaintSpecForm form, PaintSpecTable& table)
{
    // Only a regular file: a FIFO or a device would block or never end.
    common::FileHandle file = common::OpenInputFile(path, "r");
    if (!file) return false;
    char piece[100];
    while (std::fgets(piece, sizeof piece, file.get()) != nullptr) {
        if (form == PaintSpecForm::Plain)
            ReadPlainPaintSpecLine(table, piece);
        else
            ReadTalvenPaintSpecLine(table, piece);
    }
    // A file that opens but cannot be read (a read error) counts as one that
    // cannot be opened.
    return !std::ferror(file.get());
}

} // namespace mdf
