// Text to field value conversion.
#include "ValueConvert.h"

#include "common/Cp1252.h"
#include "Errors.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace jet {
namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return sameName(a, b);
}

// Rounds half to even, as the engine rounds a number stored in an integer field.
double roundHalfEven(double v)
{
    const double r = std::nearbyint(v); // default rounding mode is to nearest, ties to even
    return r;
}

Status convertInteger(std::string_view text, std::int64_t lo, std::int64_t hi, Cell& cell)
{
    double v;
    if (!parseNumber(text, v)) return makeError(kErrConversion);
    v = roundHalfEven(v);
    if (!(v >= double(lo) && v <= double(hi))) return makeError(kErrNumericOverflow);
    cell.null = false;
    cell.integer = static_cast<std::int64_t>(v);
    return success();
}

// Currency is kept exactly: digits are scaled to 1/10000 without going
// through a binary fraction where the text allows it.
Status convertCurrency(std::string_view text, Cell& cell)
{
    std::string_view s = trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    bool plain = !s.empty();
    __int128 units = 0;
    int decimals = -1;
    bool digits = false;
    int roundDigit = -1;
    bool sticky = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
            if (decimals >= 4) {
                if (roundDigit < 0)
                    roundDigit = c - '0';
                else if (c != '0')
                    sticky = true;
                continue;
            }
            units = units * 10 + (c - '0');
            if (units > (__int128)1 << 70) {
                plain = false;
                break;
            }
            if (decimals >= 0) ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (c == ',' && decimals < 0) {
            continue;
        } else {
            plain = false;
            break;
        }
    }
    if (plain && digits) {
        for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) units *= 10;
        if (roundDigit > 5 || (roundDigit == 5 && (sticky || (units & 1)))) units += 1;
        if (negative) units = -units;
        if (units > std::numeric_limits<std::int64_t>::max() ||
            units < std::numeric_limits<std::int64_t>::min())
            return makeError(kErrNumericOverflow);
        cell.null = false;
        cell.integer = static_cast<std::int64_t>(units);
        return success();
    }
    double v;
    if (!parseNumber(text, v)) return makeError(kErrConversion);
    const double scaled = roundHalfEven(v * 10000.0);
    if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
        return makeError(kErrNumericOverflow);
    cell.null = false;
    cell.integer = static_cast<std::int64_t>(scaled);
    return success();
}

Status convertBoolean(std::string_view text, Cell& cell)
{
    const std::string_view s = trim(text);
    int value = -1;
    if (equalsNoCase(s, "true") || equalsNoCase(s, "yes") || equalsNoCase(s, "on"))
        value = 1;
    else if (equalsNoCase(s, "false") || equalsNoCase(s, "no") || equalsNoCase(s, "off"))
        value = 0;
    else {
        double v;
        if (!parseNumber(s, v)) return makeError(kErrConversion);
        value = v != 0 ? 1 : 0;
    }
    cell.null = false;
    cell.integer = value;
    return success();
}

} // namespace

bool parseNumber(std::string_view text, double& value)
{
    std::string_view s = trim(text);
    if (s.empty()) return false;
    // Most numbers are plain: an optional sign, digits and at most one
    // point. Those are read as they stand (the loop below would copy them
    // unchanged).
    {
        std::size_t i = s.front() == '-' || s.front() == '+' ? 1 : 0;
        bool digit = false, point = false, plain = true;
        for (; i < s.size() && plain; ++i) {
            if (s[i] >= '0' && s[i] <= '9')
                digit = true;
            else if (s[i] == '.' && !point)
                point = true;
            else
                plain = false;
        }
        if (plain && digit) {
            const char* first = s.data() + (s.front() == '+' ? 1 : 0);
            auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), value);
            if (ec == std::errc::result_out_of_range) {
                value = std::numeric_limits<double>::infinity();
                return true;
            }
            return ec == std::errc() && ptr == s.data() + s.size();
        }
    }
    std::string clean;
    clean.reserve(s.size());
    bool sawDigit = false, sawPoint = false, sawExp = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            sawDigit = true;
            clean.push_back(c);
        } else if ((c == '+' || c == '-') && (i == 0 || (clean.size() && (clean.back() == 'e'))))
            clean.push_back(c);
        else if (c == '.' && !sawPoint && !sawExp) {
            sawPoint = true;
            clean.push_back(c);
        } else if (c == ',' && !sawPoint && !sawExp && sawDigit)
            continue; // thousands separator
        else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && sawDigit && !sawExp) {
            sawExp = true;
            clean.push_back('e');
        } else
            return false;
    }
    if (!sawDigit) return false;
    const char* first = clean.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, clean.data() + clean.size(), value);
    if (ec == std::errc::result_out_of_range) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    return ec == std::errc() && ptr == clean.data() + clean.size();
}

Status convertText(const Column& column, std::string_view text, Cell& cell)
{
    switch (column.type) {
    case FieldType::Boolean:
        return convertBoolean(text, cell);
    case FieldType::Byte:
        return convertInteger(text, 0, 255, cell);
    case FieldType::Integer:
        return convertInteger(text, -32768, 32767, cell);
    case FieldType::Long:
        return convertInteger(text, -2147483648LL, 2147483647LL, cell);
    case FieldType::Currency:
        return convertCurrency(text, cell);
    case FieldType::Single:
    case FieldType::Double: {
        double v;
        if (!parseNumber(text, v)) return makeError(kErrConversion);
        const double limit = column.type == FieldType::Single ? double(std::numeric_limits<float>::max())
                                                              : std::numeric_limits<double>::max();
        if (!(std::fabs(v) <= limit)) return makeError(kErrNumericOverflow);
        cell.null = false;
        cell.real = column.type == FieldType::Single ? double(static_cast<float>(v)) : v;
        return success();
    }
    case FieldType::DateTime: {
        double v;
        if (!parseDateTime(text, v)) return makeError(kErrConversion);
        cell.null = false;
        cell.real = v;
        return success();
    }
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::LongBinary: {
        const bool binary = column.type == FieldType::Binary || column.type == FieldType::LongBinary;
        std::string bytes = binary ? std::string(text) : common::Utf8ToCp1252(text);
        const std::size_t limit = column.type == FieldType::Text || column.type == FieldType::Binary
                                      ? std::size_t(column.size)
                                      : std::size_t(1) << 30;
        if (bytes.size() > limit) return makeError(kErrFieldTooSmall);
        cell.null = false;
        cell.bytes = std::move(bytes);
        return success();
    }
    }
    return makeError(kErrConversion);
}

} // namespace jet
