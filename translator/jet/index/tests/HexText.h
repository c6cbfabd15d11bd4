// Test support: key and page bytes as lower-case hex digits, two a byte, for
// comparisons and readable failures.
#pragma once

#include <string>

namespace jet::index::test {

inline std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

} // namespace jet::index::test
