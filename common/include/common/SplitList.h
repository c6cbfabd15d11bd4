// Cutting a list value ("VIEW1,VIEW2", "1;2;3") into its pieces, and a text
// into its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The pieces between separators, in order, numbered from 0. A text without
// the separator gives one piece; an empty text gives one empty piece.
std::vector<std::string> SplitList(std::string_view text, char separator);

// Calls visit(std::string_view line) for each line of the text, without its
// line end (LF, or CR LF), in order; a last line without a line end counts,
// an empty text has no lines. The views point into the text.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(line);
        start = end + 1;
    }
}

} // namespace common
