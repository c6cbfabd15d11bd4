// Parsing the REGEDIT4 text of the hive and changing one value in it.
#include "RegistryHive.h"

#include "common/IniFile.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace common::detail {

namespace {

// Holds a hive as its text lines plus an index of keys and values that point back into them by
// line number. Parse splits the text and ParseLines builds the index, collecting errors instead of
// stopping at the first. SetString uses the index to find the lines to replace, edits them and
// runs ParseLines again, because every edit can shift the stored numbers. Text joins the lines, so
// comments and entries that were not changed keep their wording. Lookups compare upper-case forms,
// and callers of FindKey and KeyExists must pass the path already in upper case.
constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::array<std::string_view, 5> kRootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG"};
// Where a written "hex(1):" value wraps, as the registry editor wraps it.
constexpr std::size_t kHexLineWidth = 76;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsRootPath(std::string_view upperPath)
{
    return std::find(kRootNames.begin(), kRootNames.end(), upperPath) != kRootNames.end();
}

// The character after the root name must be a backslash or the end, so HKEY_USERS\A passes and
// HKEY_USERSX does not.
bool StartsWithRoot(std::string_view upperPath)
{
    for (std::string_view root : kRootNames) {
        if (upperPath.substr(0, root.size()) == root &&
            (upperPath.size() == root.size() || upperPath[root.size()] == '\\'))
            return true;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text starting at text[0] == '"': the text between the quotes with
// the two escapes of the form (\\ and \") resolved; any other backslash is an
// ordinary character. Sets rest to what follows the closing quote; false when
// there is none.
bool ReadQuoted(std::string_view text, std::string& out, std::string_view& rest)
{
    out.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        // Stepping over both characters keeps an escaped quote from ending the text, and the
        // second of two backslashes from starting another escape.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            out += text[++i];
        } else if (c == '"') {
            rest = text.substr(i + 1);
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

// The inverse of ReadQuoted: it escapes exactly the two characters that ReadQuoted resolves, so a
// text without line breaks survives writing and reading.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// "xx,xx,..." after "hex:" or "hex(N):", continuation backslashes already
// removed. Blanks around the items are allowed; an empty list is no bytes.
bool ReadHexBytes(std::string_view text, std::string& bytes)
{
    bytes.clear();
    text = Trim(text);
    if (text.empty()) return true;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // An item is one or two digits, so "a" is the byte 0A. A trailing or doubled comma leaves
        // an empty item and fails the whole list.
        if (item.empty() || item.size() > 2) return false;
        int value = 0;
        for (char c : item) {
            const int digit = HexDigit(c);
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
        if (comma == std::string_view::npos) return true;
        text = text.substr(comma + 1);
    }
}

// The data after '=': a quoted string, dword:XXXXXXXX, hex:... or hex(N):...
bool ReadData(std::string_view text, HiveValue& value, std::string& problem)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '"') {
        std::string data;
        std::string_view rest;
        if (!ReadQuoted(text, data, rest)) {
            problem = "the string has no closing quote";
            return false;
        }
        if (!Trim(rest).empty()) {
            problem = "text after the closing quote";
            return false;
        }
        value.type = kTypeString;
        // The terminating NUL is stored with the string, which gives quoted strings the same bytes
        // as the hex(1) form written by ValueLines.
        value.bytes = data + '\0';
        return true;
    }
    if (UpperAscii(text.substr(0, 6)) == "DWORD:") {
        const std::string_view digits = Trim(text.substr(6));
        std::uint32_t number = 0;
        // Eight hexadecimal digits are exactly 32 bits, so with this limit the accumulation below
        // cannot overflow.
        if (digits.empty() || digits.size() > 8) {
            problem = "a dword needs one to eight hexadecimal digits";
            return false;
        }
        for (char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0) {
                problem = "a dword needs one to eight hexadecimal digits";
                return false;
            }
            number = number * 16 + static_cast<std::uint32_t>(digit);
        }
        value.type = kTypeDword;
        value.bytes.clear();
        // Stores the lowest byte first: dword:00000102 becomes the bytes 02 01 00 00, the same
        // layout a hex(4) entry spells out.
        for (int shift = 0; shift < 32; shift += 8)
            value.bytes += static_cast<char>((number >> shift) & 0xFF);
        return true;
    }
    if (UpperAscii(text.substr(0, 3)) == "HEX") {
        std::string_view rest = text.substr(3);
        std::uint32_t type = 3; // binary
        if (!rest.empty() && rest.front() == '(') {
            const std::size_t close = rest.find(')');
            // A missing ')' gives an empty number, which the check below rejects before close is
            // used to cut the text.
            const std::string_view number = close == std::string_view::npos ? "" : rest.substr(1, close - 1);
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), type, 16);
            if (number.empty() || parsed.ptr != number.data() + number.size()) {
                problem = "hex(N) needs a hexadecimal type number";
                return false;
            }
            rest = rest.substr(close + 1);
        }
        if (rest.empty() || rest.front() != ':' || !ReadHexBytes(rest.substr(1), value.bytes)) {
            problem = "hexadecimal data must be bytes separated by commas";
            return false;
        }
        value.type = type;
        return true;
    }
    problem = "the data is not a quoted string, dword: or hex:";
    return false;
}

// The lines of a string value as the form writes it: quoted on one line, or
// as "hex(1):" bytes when the text holds a line break.
std::vector<std::string> ValueLines(std::string_view name, std::string_view text)
{
    // An empty name is the key's default value, which the form writes as @ without quotes.
    const std::string head = (name.empty() ? std::string("@") : Quoted(name)) + "=";
    // A line break cannot stay inside quotes, since Parse cuts the text at line feeds before it
    // looks at any quote.
    if (text.find_first_of("\r\n") == std::string_view::npos) return {head + Quoted(text)};
    std::vector<std::string> lines{head + "hex(1):"};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string bytes(text);
    bytes += '\0';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The unsigned type matters: a negative char would give an index outside the digit table.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The braces build a string of these two characters; parentheses would select the
        // constructor taking a count and a character.
        std::string item{kDigits[byte >> 4], kDigits[byte & 15]};
        if (i + 1 < bytes.size()) item += ',';
        // The width is checked before the backslash is added. A continuation line starts with two
        // blanks and takes 24 items of three characters, 74 in all; another such item would make
        // 77, so it goes to the next line.
        if (lines.back().size() + item.size() > kHexLineWidth) {
            lines.back() += '\\';
            lines.emplace_back("  ");
        }
        lines.back() += item;
    }
    return lines;
}

} // namespace

Hive Hive::Parse(std::string_view text)
{
    Hive hive;
    // The byte order mark must go before the first line is compared with the header. It is not
    // kept, so Text writes the hive without it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            // The first line alone decides the line ending, and Text then uses it for every line,
            // so a file with mixed endings comes out uniform.
            if (hive.lines_.empty()) hive.lineEnd_ = "\r\n";
        }
        hive.lines_.emplace_back(line);
        start = end + 1;
    }
    hive.ParseLines();
    return hive;
}

void Hive::ParseLines()
{
    // Starting from empty lists lets SetString call this again after an edit. It also ends the
    // life of pointers handed out by FindKey.
    keys_.clear();
    errors_.clear();
    const bool headed = !lines_.empty() && Trim(lines_.front()) == kHeader;
    if (!headed) errors_.push_back({1, "the hive does not begin with the line REGEDIT4"});

    HiveKey* key = nullptr;
    bool firstBlock = false;
    for (std::size_t i = headed ? 1 : 0; i < lines_.size(); ++i) {
        const std::string_view line = Trim(lines_[i]);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Clearing the key first means that values below a bad header are reported as outside
            // a key, not added to the key before it.
            key = nullptr;
            if (line.back() != ']' || line.size() < 3) {
                errors_.push_back({i + 1, "a key header must be [path]"});
                continue;
            }
            const std::string path(line.substr(1, line.size() - 2));
            const std::string upper = UpperAscii(path);
            if (!StartsWithRoot(upper) || path.back() == '\\' || path.find("\\\\") != std::string::npos) {
                errors_.push_back(
                    {i + 1, "a key path must begin with a root key such as HKEY_LOCAL_MACHINE"});
                continue;
            }
            const auto found =
                std::find_if(keys_.begin(), keys_.end(), [&](const HiveKey& k) { return k.upper == upper; });
            // A key may have several headers, and their values are merged into one HiveKey. Only
            // the first block may move insertAt, so new values go there and not under a later
            // header.
            firstBlock = found == keys_.end();
            if (firstBlock) {
                keys_.push_back({path, upper, i, i + 1, {}});
                // push_back can move the whole vector, so the pointer is taken after it; older
                // pointers into keys_ are not used again.
                key = &keys_.back();
            } else {
                key = &*found;
            }
            continue;
        }
        if (line.front() == '"' || line.front() == '@') {
            // ParseValue returns the last line it consumed, and the loop's own increment then
            // steps to the line after it.
            i = ParseValue(i, key, firstBlock);
            continue;
        }
        errors_.push_back({i + 1, "not a key header, a value or a comment"});
    }
}

// Parses the value whose entry begins at line first; returns its last line.
std::size_t Hive::ParseValue(std::size_t first, HiveKey* key, bool firstBlock)
{
    std::string_view line = Trim(lines_[first]);
    HiveValue value;
    std::string_view rest;
    bool named = true;
    if (line.front() == '@') {
        rest = line.substr(1);
    } else {
        named = ReadQuoted(line, value.name, rest);
    }
    rest = Trim(rest);
    // Hexadecimal data goes on over the following lines while a line ends in
    // a backslash.
    std::string data(rest.empty() ? std::string_view() : rest.substr(1));
    std::size_t last = first;
    if (UpperAscii(Trim(data).substr(0, 3)) == "HEX") {
        while (!data.empty() && Trim(data).back() == '\\' && last + 1 < lines_.size()) {
            data = std::string(Trim(data));
            data.pop_back();
            data += Trim(lines_[++last]);
        }
    }
    std::string problem;
    if (!named || rest.empty() || rest.front() != '=') {
        problem = "a value must be \"name\"=data or @=data";
    } else if (!key) {
        problem = "a value outside a key";
    } else if (ReadData(data, value, problem)) {
        value.upper = UpperAscii(value.name);
        const LineSpan span{first, last + 1};
        // The insertion point follows the last value read in the first block, so a new value lands
        // after the existing ones but before any blank line that separates the next key.
        if (firstBlock) key->insertAt = span.end;
        const auto found = std::find_if(key->values.begin(), key->values.end(),
                                        [&](const HiveValue& v) { return v.upper == value.upper; });
        if (found == key->values.end()) {
            value.spans.push_back(span);
            key->values.push_back(std::move(value));
        } else {
            // The later entry wins for type and data, while the first keeps its name and spelling.
            // All spans are kept in file order, because SetString has to rewrite the first and
            // remove the others.
            found->type = value.type;
            found->bytes = std::move(value.bytes);
            found->spans.push_back(span);
        }
        return last;
    }
    errors_.push_back({first + 1, problem});
    return last;
}

const HiveKey* Hive::FindKey(std::string_view upperPath) const
{
    const auto found =
        std::find_if(keys_.begin(), keys_.end(), [&](const HiveKey& k) { return k.upper == upperPath; });
    return found == keys_.end() ? nullptr : &*found;
}

bool Hive::KeyExists(std::string_view upperPath) const
{
    // Root keys exist even in an empty hive. Other keys exist if they have a header or if a deeper
    // key implies them, so FindKey may still return null after this returns true.
    if (IsRootPath(upperPath) || FindKey(upperPath)) return true;
    // The added backslash keeps A\Soft from being taken for the parent of A\Software.
    const std::string prefix = std::string(upperPath) + '\\';
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](const HiveKey& k) { return k.upper.compare(0, prefix.size(), prefix) == 0; });
}

bool Hive::SetString(std::string_view path, std::string_view name, std::string_view text)
{
    const std::string upper = UpperAscii(path);
    // Writing never creates a key that is neither a root nor listed nor implied; the lines are
    // then untouched.
    if (!KeyExists(upper)) return false;
    std::vector<std::string> replacement = ValueLines(name, text);

    struct Edit {
        LineSpan span;
        std::vector<std::string> lines;
    };
    std::vector<Edit> edits;
    const HiveKey* key = FindKey(upper);
    const HiveValue* value = nullptr;
    if (key) {
        const std::string upperName = UpperAscii(name);
        for (const HiveValue& v : key->values)
            if (v.upper == upperName) value = &v;
    }
    if (value) {
        // The name keeps the case it was first written with; a repeated
        // entry of the same name would override the new data, so it goes.
        replacement = ValueLines(value->name, text);
        edits.push_back({value->spans.front(), replacement});
        for (std::size_t i = 1; i < value->spans.size(); ++i) edits.push_back({value->spans[i], {}});
    } else if (key) {
        // An empty span erases nothing, so this edit is a pure insertion.
        edits.push_back({{key->insertAt, key->insertAt}, replacement});
    } else {
        // The key exists as the parent of others but has no header: give it
        // one before its first child, spelled as that child spells it.
        const std::string prefix = upper + '\\';
        const auto child = std::find_if(keys_.begin(), keys_.end(), [&](const HiveKey& k) {
            return k.upper.compare(0, prefix.size(), prefix) == 0;
        });
        std::vector<std::string> block;
        std::size_t at = lines_.size();
        if (child != keys_.end()) {
            at = child->headerLine;
            // Upper-casing ASCII keeps the length, so the first path.size() characters of the
            // child's path are this key. With only [HKEY_USERS\Abc\D] present, a write to
            // HKEY_USERS\ABC adds the header [HKEY_USERS\Abc].
            block.push_back("[" + child->path.substr(0, path.size()) + "]");
        } else {
            // KeyExists leaves just one case here, a root key with neither header nor children, so
            // its block goes at the end of the file after a blank line.
            block.push_back("");
            block.push_back("[" + std::string(path) + "]");
        }
        block.insert(block.end(), replacement.begin(), replacement.end());
        if (child != keys_.end()) block.push_back("");
        edits.push_back({{at, at}, block});
    }
    // From the bottom up, so the earlier spans stay where they are.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.span.first > b.span.first; });
    for (const Edit& edit : edits) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(edit.span.first),
                     lines_.begin() + static_cast<std::ptrdiff_t>(edit.span.end));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(edit.span.first), edit.lines.begin(),
                      edit.lines.end());
    }
    // The stored line numbers no longer match the edited text, so the index is rebuilt. The key,
    // value and child pointers above are dead from here on.
    ParseLines();
    return true;
}

std::string Hive::Text() const
{
    std::string text;
    // Each line gets an ending, including a last line that had none in the source.
    for (const std::string& line : lines_) text += line + lineEnd_;
    return text;
}

} // namespace common::detail
