/*
 * Turns typed text and paths into the forms the dialogs check and use. The functions share no
 * state; parentFolder relies on withoutTrailingSlash, so both treat "/" alike.
 */
#include "PathText.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <sys/stat.h>

namespace settings::detail {

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    // Empty or all-blank text ends here; substr at npos would throw std::out_of_range.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string systemPath(std::string_view typed)
{
    std::string path(typed);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string parentFolder(const std::string& path)
{
    // Dropping the slash first makes "/a/b/" give "/a" rather than "/a/b".
    const std::string clean = withoutTrailingSlash(path);
    const std::size_t slash = clean.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : clean.substr(0, slash);
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool directoryExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

double leadingNumber(std::string_view text)
{
    auto digit = [&](std::size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
    };
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return 0;
    std::size_t end = start;
    if (text[end] == '+' || text[end] == '-') ++end;
    const std::size_t digits = end;
    while (digit(end)) ++end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (digit(end)) ++end;
    }
    // Here digits is the index after the sign. "-" and "+." stop here with 0, while ".5" goes on
    // and gives 0.5.
    if (end == digits || (end == digits + 1 && text[digits] == '.')) return 0; // no digit at all
    // from_chars takes no '+'.
    if (text[start] == '+') ++start;
    double value = 0;
    // Parsing stops at end, so "1.5x" gives 1.5. A number out of double's range leaves value at 0.
    std::from_chars(text.data() + start, text.data() + end, value);
    return value;
}

std::string systemError(int code)
{
    return std::strerror(code);
}

} // namespace settings::detail
