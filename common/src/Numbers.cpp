// Reading and writing numbers independently of the locale.

#include "common/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace common {

namespace {

// Turns text into doubles and back with from_chars and to_chars, whose results do not depend on
// the locale. ReadNumber drops blanks, tabs and line feeds wherever they stand, hands &H and &O
// texts to the radix reader and collects a decimal prefix from anything else. Text that holds no
// number gives 0, not an error. NormaliseNumber chains reading and formatting, so "1 000.50"
// becomes "1000.5".
bool IsSkipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Gives -1 both for a character that is no digit and for one too large for the base, so in base 8
// an '8' ends the number just as a letter does.
int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// Accumulates in a double, so long input does not wrap as an integer would, and FFFF is 65535, not
// a negative number. 1F in base 16 goes 1, then 1 * 16 + 15 = 31.
double ReadRadixInteger(std::string_view text, int base)
{
    double value = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) break;
        value = value * base + digit;
    }
    return value;
}

} // namespace

double ReadNumber(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSkipped(c)) compact.push_back(c);
    }

    if (compact.size() >= 2 && compact[0] == '&') {
        const char radix = compact[1];
        if (radix == 'H' || radix == 'h') return ReadRadixInteger(std::string_view(compact).substr(2), 16);
        if (radix == 'O' || radix == 'o') return ReadRadixInteger(std::string_view(compact).substr(2), 8);
        return 0;
    }

    // Collect the longest prefix of the form [sign] digits [. digits]
    // [exponent [sign] digits] in the form from_chars takes ('e' exponent).
    std::string number;
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
        // from_chars takes a leading minus but no plus, so a plus is passed over.
        if (compact[i] == '-') number.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
        number.push_back(compact[i++]);
        digits = true;
    }
    if (i < compact.size() && compact[i] == '.') {
        number.push_back('.');
        ++i;
        while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') {
            number.push_back(compact[i++]);
            digits = true;
        }
    }
    if (!digits) return 0;
    if (i < compact.size() &&
        (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
        // The exponent is gathered apart and joined on only if it has digits: 12E+ reads as 12,
        // while 1D3 is handed on as 1e3.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent.push_back(compact[j++]);
        bool exponentDigits = false;
        while (j < compact.size() && compact[j] >= '0' && compact[j] <= '9') {
            exponent.push_back(compact[j++]);
            exponentDigits = true;
        }
        if (exponentDigits) number += exponent;
    }

    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    const std::from_chars_result result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: tell overflow from underflow by
        // the exponent's sign.
        const bool negative = number.front() == '-';
        const std::size_t e = number.find('e');
        const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        const double huge = std::numeric_limits<double>::max();
        return negative ? -huge : huge;
    }
    return value;
}

std::string FormatNumber(double value)
{
    // Catches -0.0 too, which compares equal to 0 and would otherwise be written "-0".
    if (value == 0 || std::isnan(value)) return "0";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double;
    // it adds no NUL, hence the end taken from ptr.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string NormaliseNumber(std::string_view text)
{
    return FormatNumber(ReadNumber(text));
}

} // namespace common
