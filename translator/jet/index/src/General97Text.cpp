// Text keys in the Jet 3.0 General sort order.
//
// A key is the primary weights of the characters, in order, followed by an
// accent section. Without accented letters the section is a single 0x00.
// Otherwise it is a string of 4-bit codes, high nibble first, framed by a 0
// code at each end and padded with a 0 code to a whole byte: for every
// accented letter, one placeholder code 2 for each accentable base letter
// (A, C, E, I, N, O, S, U, Y) met since the previous accented letter, then
// the letter's accent code. Case is not part of the key.
#include "jet/index/Index.h"

#include "General97Codes.h"

namespace jet::index {

namespace {

constexpr std::uint8_t kTextEnd = 0x00;
constexpr std::uint8_t kAccentFrame = 0x0;
constexpr std::uint8_t kAccentPlaceholder = 0x2;

// Collects 4-bit codes into bytes, high nibble first.
class NibbleWriter {
public:
    void put(std::uint8_t nibble)
    {
        if (highNext_) {
            bytes_.push_back(static_cast<char>((nibble & 0x0F) << 4));
        } else {
            bytes_.back() = static_cast<char>(static_cast<std::uint8_t>(bytes_.back()) | (nibble & 0x0F));
        }
        highNext_ = !highNext_;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    bool highNext_ = true;
};

} // namespace

std::string encodeGeneral97Text(const std::string& cp1252Text)
{
    std::string key;
    key.reserve(cp1252Text.size() + 2);

    NibbleWriter accents;
    bool anyAccent = false;
    int pendingBaseLetters = 0;

    for (unsigned char c : cp1252Text) {
        const detail::SortCode& code = detail::kGeneral97Codes[c];
        for (int i = 0; i < code.weightCount; ++i) key.push_back(static_cast<char>(code.weights[i]));

        switch (code.sortClass) {
        case detail::SortClass::Ignored:
        case detail::SortClass::Plain:
            break;
        case detail::SortClass::BaseLetter:
            ++pendingBaseLetters;
            break;
        case detail::SortClass::Accented:
            if (!anyAccent) {
                accents.put(kAccentFrame);
                anyAccent = true;
            }
            for (; pendingBaseLetters > 0; --pendingBaseLetters) accents.put(kAccentPlaceholder);
            accents.put(code.accent);
            break;
        }
    }

    if (anyAccent) {
        accents.put(kAccentFrame);
        key += accents.bytes();
    } else {
        key.push_back(static_cast<char>(kTextEnd));
    }
    return key;
}

} // namespace jet::index
