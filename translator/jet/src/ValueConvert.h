// Converts the texts the translator hands over into stored values, as the
// engine converts a text assigned to a field of another type.
#pragma once

#include "Schema.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace jet {

// One field value of a record being added.
struct Cell {
    bool null = true;
    std::int64_t integer = 0; // yes/no (0/1), byte, integer, long, currency (1/10000 units)
    double real = 0;          // single, double, date/time (days since 1899-12-30)
    std::string bytes;        // text (code page 1252), binary, memo, long binary
};

// Converts text (UTF-8) to the column's type. Fails with 3421 for a text
// that is no value of that type, 3349 for a number out of the type's range
// and 3163 for a text or binary longer than the field; cell is left as it was.
Status convertText(const Column& column, std::string_view text, Cell& cell);

// Date/time text to the engine's date value (days since 1899-12-30, the
// time as the fraction). Accepts what the engine accepts in the US English
// locale: m/d/y, y-m-d, d-mon-y and mon d y dates, h:m[:s] times with an
// optional AM/PM, a date alone or a time alone. False when it is no date.
bool parseDateTime(std::string_view text, double& value);

// Parses a decimal number ("-12.5", "1e3", " 7 ", "1,000") to a double.
bool parseNumber(std::string_view text, double& value);

} // namespace jet
