// Code page 1252 (Windows ANSI), the 8-bit text of every file the programs
// share (map definitions, Jet databases, dumps), and UTF-8, the text of the
// window toolkit and of the Jet engine's interface. Texts are converted at
// those boundaries only.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Converts UTF-8 to code page 1252. A byte that does not start valid UTF-8
// is taken as a code page 1252 byte already (texts read from old dumps);
// a character that code page 1252 cannot hold becomes '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Converts code page 1252 to UTF-8; the five bytes the code page leaves
// undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

} // namespace common
