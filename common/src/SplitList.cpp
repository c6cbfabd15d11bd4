// Splitting list values.

#include "common/SplitList.h"

namespace common {

// Empty pieces are kept, so n separators give n + 1 pieces: "a,,b" at ',' gives "a", "" and "b",
// and an empty text gives one empty piece.
std::vector<std::string> SplitList(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace common
