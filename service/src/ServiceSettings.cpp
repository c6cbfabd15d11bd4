#include "service/ServiceSettings.h"

#include <cctype>

namespace service {

bool LeadingNumber(const std::string& text, long long* value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (number > 100000000000LL) break; // far beyond any interval; keeps the sum finite
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

} // namespace service
