// Clear-text encoding (ISO/IEC 8632-4) of one element: the keyword, then each
// parameter as a blank and a token, lines broken before a token that would
// pass column 80, then ";" and a line end.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Encoders.h"

namespace rtg {
namespace {

constexpr size_t kLineWidth = 80;

} // namespace

int formatReal(double v, int digits, char* out, size_t size)
{
    if (!std::isfinite(v)) return -1;
    if (digits < 0) digits = 0;
    int n = std::snprintf(out, size, "%.*lf", digits, v);
    if (n < 0 || static_cast<size_t>(n) >= size) return -1;
    // Shrink a run of trailing zeros to one; the point stops it, so "3.0000"
    // becomes "3.0" and "0.0500" becomes "0.050". Without a fraction there is
    // nothing to shrink.
    if (digits > 0)
        while (n > 2 && out[n - 1] == '0' && out[n - 2] == '0') out[--n] = '\0';
    return n;
}

void TextWriter::begin(const ElementInfo& element)
{
    put(element.keyword, static_cast<size_t>(element.length));
    column_ = static_cast<size_t>(element.length);
}

int TextWriter::end()
{
    put(";\n", 2);
    return error;
}

void TextWriter::token(const char* text, size_t length, size_t width)
{
    if (error) return;
    if (width + column_ > kLineWidth && column_ != 0) {
        put("\n", 1);
        column_ = 0;
    }
    put(" ", 1);
    put(text, length);
    column_ += 1 + length;
}

// Same text as "%ld".
void TextWriter::number(int64_t v)
{
    char text[32];
    auto [end, failed] = std::to_chars(text, text + sizeof text, v);
    if (failed != std::errc()) return setError(RTG_ERR_FORMAT_INTEGER);
    const size_t n = static_cast<size_t>(end - text);
    token(text, n, n + 1);
}

void TextWriter::realNumber(double v, int digits)
{
    char text[400];
    int n = formatReal(v, digits, text, sizeof text);
    if (n < 0) return setError(RTG_ERR_FORMAT_REAL);
    token(text, static_cast<size_t>(n), static_cast<size_t>(n) + 1);
}

// The delimiter is '"' unless the string holds a '"' and not more single
// quotes than double quotes; the chosen delimiter is doubled inside only when
// the string holds both kinds.
void TextWriter::string(const char* s)
{
    size_t doubles = 0, singles = 0;
    for (const char* p = s; *p; ++p) {
        if (*p == '"')
            ++doubles;
        else if (*p == '\'')
            ++singles;
    }
    const char delimiter = (doubles == 0 || (singles > 0 && doubles < singles)) ? '"' : '\'';
    const bool doubling = doubles > 0 && singles > 0;

    std::string quoted;
    quoted.reserve(std::strlen(s) + 2);
    quoted.push_back(delimiter);
    for (const char* p = s; *p; ++p) {
        if (doubling && *p == delimiter) quoted.push_back(delimiter);
        quoted.push_back(*p);
    }
    quoted.push_back(delimiter);

    // The break decision counts the string only up to its first line end.
    size_t firstLineEnd = quoted.find('\n');
    size_t width = firstLineEnd == std::string::npos ? quoted.size() + 1 : firstLineEnd + 1;
    token(quoted.data(), quoted.size(), width);
}

} // namespace rtg
