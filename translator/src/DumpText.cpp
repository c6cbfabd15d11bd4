// Text rules of the TRX dump format.
#include "trx/DumpText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace trx {

namespace {

// Takes a dump apart as text. A line is classified by its opening words; from a statement come the
// table name and column definitions, and a layout line yields the positions by which data lines
// are cut. Each cut piece is then turned into a value for its column type or re-encoded as UTF-8.
// Nothing is kept between calls, and several functions return views into their argument, so the
// caller's text must outlive those results.
char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only text is lowered, so prefix must be passed in lower case; a capital in it would never match.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The closing blank is part of both keywords: it stops "create tables" from matching, and
// tableNameOf uses the lengths, 13 and 12, to skip to the name.
constexpr std::string_view kCreateTable = "create table ";
constexpr std::string_view kInsertInto = "insert into ";

} // namespace

// Leading blanks are not skipped, so an indented statement comes out as None.
StatementKind classifyLine(std::string_view line)
{
    if (line.empty()) return StatementKind::None;
    // Switching on the first letter spares the prefix comparisons for lines that cannot be a
    // statement.
    switch (lower(line[0])) {
    case 'c':
        if (startsWithNoCase(line, kCreateTable)) return StatementKind::CreateTable;
        if (startsWithNoCase(line, "create unique index ") || startsWithNoCase(line, "create index "))
            return StatementKind::CreateIndex;
        return StatementKind::None;
    case 'i':
        return startsWithNoCase(line, kInsertInto) ? StatementKind::InsertInto : StatementKind::None;
    case 'g':
        return startsWithNoCase(line, "grant ") ? StatementKind::Grant : StatementKind::None;
    default:
        return StatementKind::None;
    }
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Both sides are lowered, so case is free in either one. An empty what is found at from itself, as
// long as from is not past the end.
std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from)
{
    if (what.empty()) return from <= text.size() ? from : std::string_view::npos;
    for (std::size_t i = from; i + what.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < what.size() && lower(text[i + j]) == lower(what[j])) ++j;
        if (j == what.size()) return i;
    }
    return std::string_view::npos;
}

// Any kind but CreateTable is measured as an insert, so call this only for those two. "insert into
// t (a)" loses 12 characters, leaving "t (a)", and gives "t".
std::string tableNameOf(std::string_view trimmedLine, StatementKind kind)
{
    std::size_t keyword = kind == StatementKind::CreateTable ? kCreateTable.size() : kInsertInto.size();
    if (trimmedLine.size() < keyword) return {};
    std::string_view rest = trimmedLine.substr(keyword);
    std::size_t paren = rest.find('(');
    // Without a parenthesis paren is npos, and substr then keeps the whole rest as the name.
    return std::string(trim(rest.substr(0, paren)));
}

// Copies the line character by character, leaving out " not null" and putting "double" for each
// "decimal(...)": "a decimal(10,2) not null" becomes "a double".
std::string rewriteCreateTable(std::string_view trimmedLine)
{
    std::string out;
    out.reserve(trimmedLine.size());
    std::size_t i = 0;
    while (i < trimmedLine.size()) {
        std::string_view rest = trimmedLine.substr(i);
        if (startsWithNoCase(rest, " not null")) {
            // 9 is the length of " not null" with its leading blank; the two must change together.
            i += 9;
            continue;
        }
        if (startsWithNoCase(rest, "decimal(")) {
            std::size_t close = rest.find(')');
            out += "double";
            // An unclosed "decimal(" takes the rest of the line with it, as
            // there is no end to find.
            i += close == std::string_view::npos ? rest.size() : close + 1;
            continue;
        }
        out += trimmedLine[i++];
    }
    return out;
}

// Takes what lies between the first parenthesis and the last character of the line, which is
// dropped without a look. The line must therefore be trimmed and end with its closing parenthesis.
std::vector<std::string> columnDefinitions(std::string_view trimmedLine)
{
    std::vector<std::string> columns;
    std::size_t paren = trimmedLine.find('(');
    // Keeps the unsigned subtraction below from wrapping when the parenthesis is the last
    // character. "t ()" passes and gives one empty definition.
    if (paren == std::string_view::npos || trimmedLine.size() < paren + 2) return columns;
    std::string_view body = trimmedLine.substr(paren + 1, trimmedLine.size() - paren - 2);
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (c == ',' && depth == 0 && i + 1 < body.size() && body[i + 1] == ' ') {
            columns.emplace_back(body.substr(start, i - start));
            // The next definition starts after both the comma and the blank; the extra ++i steps
            // over that blank.
            start = i + 2;
            ++i;
        }
    }
    columns.emplace_back(body.substr(start));
    return columns;
}

// Reads digits up to the first other character: "12x" gives 12. Text without leading digits, a
// sign included, gives 0 and not nullopt, which is kept for values above 2147483647.
std::optional<int> leadingInteger32(std::string_view text)
{
    std::int64_t value = 0;
    for (char c : text) {
        if (!isDigit(c)) break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the digits
        // run.
        if (value > INT32_MAX) return std::nullopt;
    }
    return static_cast<int>(value);
}

// Everything from the first comma on is ignored. The rest is read as triples of name, first and
// last position: "a 1 3" is field a in columns 1 to 3. Words beyond fieldCount triples are ignored
// too.
LayoutParse parseLayoutLine(std::string_view line, std::size_t fieldCount, std::vector<FieldLayout>& out)
{
    std::size_t comma = line.find(',');
    if (comma != std::string_view::npos) line = line.substr(0, comma);
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    // Cleared before the checks, so TooShort leaves out empty. Overflow leaves the fields read
    // before the bad one, so use out only after Ok.
    out.clear();
    if (words.size() < fieldCount * 3) return LayoutParse::TooShort;
    for (std::size_t f = 0; f < fieldCount; ++f) {
        FieldLayout field;
        field.name = std::string(words[f * 3]);
        std::optional<int> first = leadingInteger32(words[f * 3 + 1]);
        std::optional<int> last = leadingInteger32(words[f * 3 + 2]);
        if (!first || !last) return LayoutParse::Overflow;
        field.first = *first;
        field.last = *last;
        out.push_back(std::move(field));
    }
    return LayoutParse::Ok;
}

// Positions count from 1 and last is included: 1 to 3 on "  1" takes begin 0 and end 3, and trims
// to "1".
std::string_view cutField(std::string_view line, const FieldLayout& field)
{
    // Positions outside the line give what of the column the line holds.
    int first = std::max(field.first, 1);
    // With first at least 1, this also turns away a zero or negative last before it is cast to an
    // unsigned type.
    if (field.last < first || static_cast<std::size_t>(first) > line.size()) return {};
    std::size_t begin = static_cast<std::size_t>(first - 1);
    std::size_t end = std::min(static_cast<std::size_t>(field.last), line.size());
    return trim(line.substr(begin, end - begin));
}

// Returns the longest number the text begins with: "-12.50abc" gives "-12.50", ".5" stays ".5",
// and text without a number gives "0". The "0" is a literal, not a part of text.
std::string_view leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        std::size_t fraction = 0;
        while (i + 1 + fraction < text.size() && isDigit(text[i + 1 + fraction])) ++fraction;
        if (fraction == 0) // "5." or "5.x": the number ends before the dot
            return digits ? text.substr(0, i) : std::string_view("0");
        i += 1 + fraction;
        digits += fraction;
    }
    if (digits == 0) return "0";
    // The exponent counts only if a digit follows, so "1e+" gives "1" and "1e+5" is kept whole.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return text.substr(0, i);
}

// False means there is no value: an empty number or date. Other types accept empty text as it is.
// For a date value may point into scratch, which must then stay unchanged until value has been
// used.
bool convertValue(jet::FieldType type, std::string_view text, std::string& scratch, std::string_view& value)
{
    switch (type) {
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Currency:
    case jet::FieldType::Single:
    case jet::FieldType::Double:
        if (text.empty()) return false;
        value = leadingNumber(text);
        return true;
    case jet::FieldType::DateTime: {
        if (text.empty()) return false;
        // A time stamp written as date:time becomes "date time".
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            value = text;
            return true;
        }
        scratch.assign(text);
        // Only the first colon is replaced, so "2001-02-03:10:20:30" becomes "2001-02-03
        // 10:20:30".
        scratch[colon] = ' ';
        value = scratch;
        return true;
    }
    default:
        value = text;
        return true;
    }
}

// False means the text is plain ASCII and out was not touched, so the caller can go on using text
// itself.
bool cp1252ToUtf8(std::string_view text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i == text.size()) return false;
    // 0x80..0x9F in code page 1252; the five unassigned places keep their C1 code.
    static const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    out.assign(text.substr(0, i));
    for (; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // From 0xA0 up, code page 1252 and Unicode agree, so the byte is the code: 0xE9 becomes C3
        // A9. 0x80 goes through the table to 0x20AC and becomes E2 82 AC. No code here needs more
        // than three bytes.
        char32_t code = byte < 0x80 ? byte : byte < 0xA0 ? kHigh[byte - 0x80] : byte;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

} // namespace trx
