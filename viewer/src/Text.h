// Text helpers of the writers: the pictures' Windows-1252 text as Unicode,
// XML escaping, and which hotspot links are safe to put in a page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewer::detail {

// Windows-1252 bytes as Unicode code points; the five unassigned bytes
// become U+FFFD.
std::vector<std::uint32_t> codepointsOf(std::string_view cp1252);
void appendUtf8(std::string& out, std::uint32_t codepoint);
std::string utf8Of(std::string_view cp1252);

// `utf8` fit for XML character data or a quoted attribute value: markup
// characters as entities, and characters XML does not allow (C0 controls
// but tab, line feed, carriage return) dropped.
void appendXmlEscaped(std::string& out, std::string_view utf8);

// Whether a hotspot URL may become a link in a page: http, https, ftp and
// mailto URLs and relative references. Anything else (javascript:, data:,
// file:, a control character anywhere) would make a click do more than
// open a page, so it is left out.
bool isSafeLink(std::string_view url);

} // namespace viewer::detail
