// Text encoding of a Jet 3 file: code page 1252. The interface takes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace jet {

// Converts UTF-8 to code page 1252. A byte that does not start valid UTF-8
// is taken as a code page 1252 byte already (texts read from old dumps);
// a character that code page 1252 cannot hold becomes '?'.
std::string utf8ToCp1252(std::string_view utf8);

std::string cp1252ToUtf8(std::string_view text);

} // namespace jet
