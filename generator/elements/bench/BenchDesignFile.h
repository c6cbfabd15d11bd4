// Writes a large 2D design file for the benchmarks: a control block, then
// lines, line strings, shapes and texts in turn, every second one carrying
// an OXA database linkage (feature entity `entity`, MSLINK = its number).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace elements::bench {

// Builds each design-file record in one byte buffer and writes it to a stream the caller opened
// and closes. A file is made by calling ControlBlock once, MixedElement for each number, then
// EndOfDesign. An element starts with Header, which leaves its length and attribute index zero,
// then gets its geometry and perhaps a linkage; Flush fills in both fields once the size is known.
// Flush does not empty the buffer, so each record must begin by clearing or reassigning it.
class DesignFileWriter {
public:
    void Word(std::uint16_t w)
    {
        buf_.push_back(std::uint8_t(w));
        buf_.push_back(std::uint8_t(w >> 8));
    }
    // The high word goes first, but each word has its low byte first: 0x00010002 becomes 01 00 02
    // 00.
    void Int32(std::int32_t v)
    {
        Word(std::uint16_t(std::uint32_t(v) >> 16));
        Word(std::uint16_t(v));
    }

    void ControlBlock(std::int32_t subunitsPerMaster, std::int32_t uorsPerSubunit)
    {
        // The 1536 bytes agree with the length in bytes 2 and 3: 0x02FE is 766 words, plus the two
        // words of the header. Flush leaves this block alone because its type byte is 9.
        buf_.assign(1536, 0);
        buf_[0] = 0x08;
        buf_[1] = 9;
        buf_[2] = 0xFE; // 766 words follow
        buf_[3] = 0x02;
        PutInt32(1112, subunitsPerMaster);
        PutInt32(1116, uorsPerSubunit);
        Flush();
    }

    // Element i of the mix, within a square of `extent` UORs.
    void MixedElement(std::uint32_t i, std::int32_t extent, std::uint16_t entity)
    {
        // The products wrap at 32 bits, which is harmless for unsigned values, and the result is
        // the same on every run. The extent must be positive; i = 2000 with an extent of 10000000
        // gives x = 5838000. Geometry may reach 500 past the extent.
        const std::int32_t x = std::int32_t((i * 7919u) % std::uint32_t(extent));
        const std::int32_t y = std::int32_t((i * 104729u) % std::uint32_t(extent));
        const int kind = int(i % 4);
        const int type = kind == 0 ? 3 : kind == 1 ? 4 : kind == 2 ? 6 : 17;
        Header(type, x, y, x + 500, y + 500, std::uint8_t(i % 64), i % 2 == 0);
        switch (kind) {
        case 0:
            Int32(x);
            Int32(y);
            Int32(x + 500);
            Int32(y + 500);
            break;
        case 1:
            Word(5);
            for (int v = 0; v < 5; ++v) {
                Int32(x + 100 * v);
                Int32(y + (v % 2) * 500);
            }
            break;
        case 2:
            Word(5);
            Int32(x);
            Int32(y);
            Int32(x + 500);
            Int32(y);
            Int32(x + 500);
            Int32(y + 500);
            Int32(x);
            Int32(y + 500);
            Int32(x);
            Int32(y);
            break;
        default: {
            const char text[] = "LOT 12";
            buf_.push_back(1);
            buf_.push_back(0);
            Int32(2000);
            Int32(2000);
            Int32(0);
            Int32(x);
            Int32(y);
            buf_.push_back(6);
            buf_.push_back(0);
            for (int c = 0; c < 6; ++c) buf_.push_back(std::uint8_t(text[c]));
            break;
        }
        }
        // Even numbers are kinds 0 and 2, so only lines and shapes get a linkage, not line strings
        // or texts.
        if (i % 2 == 0) {
            BeginLinkages();
            Word(0);
            Word(entity);
            // The number is split into its low 16 bits and the next 8, so 70000 is stored as 4464
            // and 1. Bits above the 24th are dropped.
            Word(std::uint16_t(i));
            Word(std::uint16_t((i >> 16) & 0xFF));
        }
        Flush();
    }

    void EndOfDesign()
    {
        buf_.assign({0xFF, 0xFF});
        Flush();
    }

    explicit DesignFileWriter(std::FILE* out) : out_(out) {}

private:
    void Header(int type, std::int32_t xl, std::int32_t yl, std::int32_t xh, std::int32_t yh,
                std::uint8_t color, bool linked)
    {
        (void)linked;
        buf_.clear();
        buf_.push_back(1);
        buf_.push_back(std::uint8_t(type));
        Word(0);
        // Flipping the top bit makes signed coordinates sort correctly as unsigned ones: 0 is
        // stored as 0x80000000.
        for (std::int32_t v : {xl, yl, 0, xh, yh, 0}) Int32(std::int32_t(std::uint32_t(v) ^ 0x80000000u));
        Word(0); // graphic group
        Word(0); // attribute index, set at the end
        Word(0); // properties
        buf_.push_back(std::uint8_t(1 << 3));
        buf_.push_back(color);
        linkagesAt_ = 0;
    }
    void BeginLinkages()
    {
        if (buf_.size() % 2) buf_.push_back(0);
        // Zero can mean "no linkage" because the header always puts 36 bytes in front.
        linkagesAt_ = buf_.size();
    }
    void Flush()
    {
        // The two-byte end marker and the control block must go out as they are.
        if (buf_.size() > 4 && buf_[1] != 9) {
            if (buf_.size() % 2) buf_.push_back(0);
            const std::size_t end = linkagesAt_ ? linkagesAt_ : buf_.size();
            // Counts the words from byte 32 to the linkages. A line of 52 bytes gives 10; with its
            // 8 linkage bytes the record is 60 bytes, so the length below becomes 28.
            const std::uint16_t index = std::uint16_t((end - 32) / 2);
            buf_[30] = std::uint8_t(index);
            buf_[31] = std::uint8_t(index >> 8);
            const std::uint16_t wtf = std::uint16_t(buf_.size() / 2 - 2);
            buf_[2] = std::uint8_t(wtf);
            buf_[3] = std::uint8_t(wtf >> 8);
        }
        std::fwrite(buf_.data(), 1, buf_.size(), out_);
    }
    // Same byte order as Int32, but overwrites bytes already in the buffer, which must reach at
    // least at + 4.
    void PutInt32(std::size_t at, std::int32_t v)
    {
        const std::uint32_t u = std::uint32_t(v);
        buf_[at] = std::uint8_t(u >> 16);
        buf_[at + 1] = std::uint8_t(u >> 24);
        buf_[at + 2] = std::uint8_t(u);
        buf_[at + 3] = std::uint8_t(u >> 8);
    }

    std::FILE* out_;
    std::vector<std::uint8_t> buf_;
    std::size_t linkagesAt_ = 0;
};

// Writes `count` mixed elements after a control block of 10 x 1000 UORs.
inline bool WriteBenchDesignFile(const std::string& path, std::uint32_t count, std::uint16_t entity = 3)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    DesignFileWriter writer(out);
    writer.ControlBlock(10, 1000);
    for (std::uint32_t i = 0; i < count; ++i) writer.MixedElement(i, 10000000, entity);
    writer.EndOfDesign();
    return std::fclose(out) == 0;
}

} // namespace elements::bench
