// Numbers typed by a person or read from a map definition: read the way the
// administrator's number fields have always read them, and written in one
// form every reader of the file takes the same way, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace common {

// The numeric value at the start of a text. Blanks, tabs and line feeds are
// skipped wherever they stand ("1 000" is 1000). Reading stops at the first
// character that cannot continue the number: an optional sign, digits, a
// decimal point ".", an exponent after "E" or "D" (either case) with an
// optional sign. "&H" and "&O" (either case) start a hexadecimal or octal
// integer. The value is 0 when no digit comes first ("abc", "", "-").
// Examples: "12.50" 12.5, "12abc" 12, "1D3" 1000, ".5" 0.5, "&H1F" 31.
// A value beyond the range of a double is the largest double of its sign.
double ReadNumber(std::string_view text);

// The shortest text that reads back as the same value, with "." as the
// decimal point and no grouping: 12.5, 1000, 0.001, 1e+21. Zero is "0".
std::string FormatNumber(double value);

// FormatNumber(ReadNumber(text)): how OK rewrites a number field.
std::string NormaliseNumber(std::string_view text);

} // namespace common
