// Builds single design-file elements byte by byte for the tests, in the
// element format the reader expects (little-endian words, 32-bit values
// high word first, ranges in offset binary, reals in VAX D format).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace elements::testing {

// Collects one element in bytes_: the constructor lays down a 36-byte header, the header setters
// overwrite fields in it, and the data methods append behind it. Calls chain, and the order of the
// appending calls is the order in the element. BeginLinkages belongs between the element's data
// and its linkages, because it records where the data ends. Build fills in the length words on a
// copy, so it comes last but leaves the builder usable.
class ElementBytes {
public:
    ElementBytes(int type, int level = 1, bool component = false)
    {
        bytes_.assign(36, 0);
        bytes_[0] = std::uint8_t((level & 0x3F) | (component ? 0x80 : 0));
        // Type takes seven bits, because the top bit of this byte is the deleted flag.
        bytes_[1] = std::uint8_t(type & 0x7F);
    }

    ElementBytes& Deleted()
    {
        bytes_[1] |= 0x80;
        return *this;
    }
    ElementBytes& Range(std::int32_t xl, std::int32_t yl, std::int32_t xh, std::int32_t yh,
                        std::int32_t zl = 0, std::int32_t zh = 0)
    {
        const std::int32_t r[6] = {xl, yl, zl, xh, yh, zh};
        // Flipping the sign bit makes unsigned order match signed order: 0 is stored as 0x80000000
        // and -1 as 0x7FFFFFFF.
        for (int i = 0; i < 6; ++i) PutInt32At(4 + 4 * i, std::int32_t(std::uint32_t(r[i]) ^ 0x80000000u));
        return *this;
    }
    ElementBytes& Symbology(int color, int weight, int style)
    {
        // Style takes the low three bits and weight the five above: weight 2 with style 3 gives
        // 19.
        bytes_[34] = std::uint8_t((weight << 3) | (style & 7));
        bytes_[35] = std::uint8_t(color);
        return *this;
    }
    ElementBytes& Properties(std::uint16_t p)
    {
        PutWordAt(32, p);
        return *this;
    }

    ElementBytes& Word(std::uint16_t w)
    {
        bytes_.push_back(w & 0xFF);
        bytes_.push_back(w >> 8);
        return *this;
    }
    ElementBytes& Byte(std::uint8_t b)
    {
        bytes_.push_back(b);
        return *this;
    }
    ElementBytes& Int32(std::int32_t v)
    {
        const std::uint32_t u = std::uint32_t(v);
        return Word(std::uint16_t(u >> 16)).Word(std::uint16_t(u & 0xFFFF));
    }
    ElementBytes& Real(double v)
    {
        // VAX D: sign, 8-bit exponent (bias 128), 55-bit fraction, word-swapped.
        std::uint16_t w[4] = {0, 0, 0, 0};
        if (v != 0.0) {
            int exponent = 0;
            const double fraction = std::frexp(std::fabs(v), &exponent); // [0.5, 1)
            // Scaling to 56 bits sets the top bit for every nonzero value, so the format leaves it
            // out and the mask drops it. For 1.0, frexp gives 0.5 and exponent 1: the fraction
            // bits are 0, the exponent field is 129 and the first word is 0x4080.
            const std::uint64_t bits = std::uint64_t(std::ldexp(fraction, 56)) & ((1ull << 55) - 1);
            const std::uint64_t all = (v < 0 ? 1ull << 63 : 0) | std::uint64_t(exponent + 128) << 55 | bits;
            for (int i = 0; i < 4; ++i) w[i] = std::uint16_t(all >> (48 - 16 * i));
        }
        for (std::uint16_t x : w) Word(x);
        return *this;
    }
    ElementBytes& Text(const std::string& s)
    {
        for (char c : s) bytes_.push_back(std::uint8_t(c));
        return *this;
    }

    // Marks the end of the element data proper: linkages follow.
    ElementBytes& BeginLinkages()
    {
        // Linkages start on a word boundary, so odd-length data such as a three-letter text gets a
        // zero byte.
        if (bytes_.size() % 2) bytes_.push_back(0);
        // The index counts words from byte 32: a bare header of 36 bytes gives 2.
        PutWordAt(30, std::uint16_t((bytes_.size() - 32) / 2));
        hasLinkages_ = true;
        return *this;
    }

    // An OXA-style database linkage (4 words).
    ElementBytes& DatabaseLinkage(std::uint16_t entity, std::int32_t mslink)
    {
        // Holds 24 bits of the mslink, low word first; higher bits are dropped.
        return Word(0x0000)
            .Word(entity)
            .Word(std::uint16_t(mslink & 0xFFFF))
            .Word(std::uint16_t((mslink >> 16) & 0xFF));
    }
    // A user-data linkage of `words` words starting with the given words.
    ElementBytes& UserLinkage(const std::vector<std::uint16_t>& words)
    {
        // The low bits count the words after this one, so five words give 0x1005.
        Word(std::uint16_t(0x1000 | ((words.size() + 1) - 1)));
        for (std::uint16_t w : words) Word(w);
        return *this;
    }
    ElementBytes& TalvenLinkage(std::int32_t number, std::int16_t a, std::int16_t b)
    {
        // The number goes low word first, unlike Int32.
        return UserLinkage({33, std::uint16_t(number & 0xFFFF), std::uint16_t(number >> 16), std::uint16_t(a),
                            std::uint16_t(b)});
    }
    ElementBytes& FillLinkage(int color)
    {
        return Word(0x1007)
            .Word(0x0041)
            .Word(0x0802)
            .Word(0x0001)
            .Word(std::uint16_t(color))
            .Word(0)
            .Word(0)
            .Word(0);
    }

    std::vector<std::uint8_t> Build() const
    {
        std::vector<std::uint8_t> out = bytes_;
        if (out.size() % 2) out.push_back(0);
        // Without linkages the index points at the element's end.
        if (!hasLinkages_) {
            const std::uint16_t index = std::uint16_t((out.size() - 32) / 2);
            out[30] = index & 0xFF;
            out[31] = index >> 8;
        }
        // Counts the words after the first two: a bare 36-byte header gives 18 - 2 = 16.
        const std::uint16_t wtf = std::uint16_t(out.size() / 2 - 2);
        out[2] = wtf & 0xFF;
        out[3] = wtf >> 8;
        return out;
    }

private:
    void PutWordAt(std::size_t at, std::uint16_t w)
    {
        bytes_[at] = w & 0xFF;
        bytes_[at + 1] = w >> 8;
    }
    void PutInt32At(std::size_t at, std::int32_t v)
    {
        const std::uint32_t u = std::uint32_t(v);
        PutWordAt(at, std::uint16_t(u >> 16));
        PutWordAt(at + 2, std::uint16_t(u & 0xFFFF));
    }
    std::vector<std::uint8_t> bytes_;
    bool hasLinkages_ = false;
};

// An in-memory stream over the given bytes; closed by the caller.
inline std::FILE* OpenBytes(std::vector<std::uint8_t>& bytes)
{
    // The stream reads the vector's own storage, so the vector must outlive it and not be resized
    // meanwhile.
    return fmemopen(bytes.data(), bytes.size(), "rb");
}

// The two arguments must be different vectors, since a vector cannot insert its own range.
inline void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& element)
{
    to.insert(to.end(), element.begin(), element.end());
}

} // namespace elements::testing
