// Cutting a list value ("VIEW1,VIEW2", "1;2;3") into its pieces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

// The pieces between separators, in order, numbered from 0. A text without
// the separator gives one piece; an empty text gives one empty piece.
std::vector<std::string> SplitList(std::string_view text, char separator);

} // namespace common
