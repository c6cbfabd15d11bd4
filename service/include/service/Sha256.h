// SHA-256 of a text, as lower-case hex. The cache names its entries by the
// digest of their key, so two keys never share an entry by accident.
#pragma once

#include <string>
#include <string_view>

namespace service {

// The 64 hex digits of the SHA-256 digest of the bytes.
std::string Sha256Hex(std::string_view bytes);

} // namespace service
