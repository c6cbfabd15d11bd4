// Clear-text parameter values: numbers (with an optional base, 16#FF),
// keywords of enumerated values, quoted strings and structured data records
// written as tokens.
#include "ClearTextParameters.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace viewer::detail {

const Token* ClearTextParameters::take()
{
    if (failed_ || at_ >= tokens_.size()) {
        failed_ = true;
        return nullptr;
    }
    return &tokens_[at_++];
}

double ClearTextParameters::number()
{
    const Token* t = take();
    if (!t) return 0;
    if (t->quoted || t->text.empty()) {
        failed_ = true;
        return 0;
    }
    const char* text = t->text.c_str();
    char* end = nullptr;
    const std::size_t hash = t->text.find('#');
    double value = 0;
    if (hash != std::string::npos) {
        // A based integer: radix#digits.
        const long radix = std::strtol(text, &end, 10);
        if (end != text + hash || radix < 2 || radix > 16) {
            failed_ = true;
            return 0;
        }
        errno = 0;
        const long long digits = std::strtoll(text + hash + 1, &end, static_cast<int>(radix));
        value = static_cast<double>(digits);
        if (text[0] == '-' && value > 0) value = -value;
    } else {
        value = std::strtod(text, &end);
    }
    if (*end != '\0' || !std::isfinite(value)) {
        failed_ = true;
        return 0;
    }
    return value;
}

double ClearTextParameters::enumerated(std::initializer_list<const char*> keywords)
{
    if (at_ < tokens_.size() && !tokens_[at_].quoted) {
        double position = 0;
        for (const char* keyword : keywords) {
            if (strcasecmp(keyword, tokens_[at_].text.c_str()) == 0) {
                ++at_;
                return position;
            }
            ++position;
        }
    }
    return number();
}

std::string ClearTextParameters::string()
{
    const Token* t = take();
    if (!t) return {};
    if (!t->quoted) failed_ = true;
    return t->text;
}

void ClearTextParameters::record(std::vector<RecordEntry>& into)
{
    // Data type, count, then the values, entry after entry to the end of the
    // element. Nested records are written out flat in this encoding, so a
    // type-1 entry is taken as its count of further entries.
    while (!atEnd() && !failed_) {
        RecordEntry entry;
        const double type = number();
        entry.type = type >= 0 && type <= 22 ? static_cast<int>(type) : -1;
        const double count = number();
        if (failed_ || count < 0 || count > static_cast<double>(tokens_.size())) {
            failed_ = true;
            break;
        }
        for (int i = 0; i < static_cast<int>(count) && !failed_; ++i) {
            switch (entry.type) {
            case 1:
                break; // the nested entries follow as entries of their own
            case 3:
                for (int c = 0; c < 3; ++c) entry.numbers.push_back(number());
                break;
            case 13:
            case 14:
                entry.strings.push_back(string());
                break;
            default:
                if (entry.type < 1 || entry.type > 22 || entry.type == 7)
                    failed_ = true;
                else
                    entry.numbers.push_back(number());
                break;
            }
        }
        into.push_back(std::move(entry));
    }
}

} // namespace viewer::detail
