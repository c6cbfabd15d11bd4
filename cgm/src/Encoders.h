// The parameter writers of the two encodings. An element's parameters are
// emitted by one generic routine over a "sink": SizeCounter computes the
// binary declared length from the current precisions, BinaryWriter streams
// the binary form (command header, partitions, padding), TextWriter the
// clear-text form (tokens, line breaking at 80 columns). All three offer the
// same parameter calls, so one routine per element gives both encodings and
// a declared length that always matches what is written.
//
// Errors are sticky: after the first failure a writer writes nothing more and
// end() returns the code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Handle.h"
#include "cgm/ElementTable.h"

namespace rtg {

// A list of enumerated values: position n maps to keywords[n], an index into
// the enumeration keyword table.
struct EnumList {
    const int* keywords;
    int count;
};

// Bytes of a precision code, or 0 when the code is outside 0..3.
inline int precisionBytes(int code)
{
    return (code >= 0 && code <= 3) ? code + 1 : 0;
}
// Bytes of a real format, or 0 when the format is outside 0..3.
inline int realBytes(int format)
{
    switch (format) {
    case kFixed32:
    case kFloat32:
        return 4;
    case kFixed64:
    case kFloat64:
        return 8;
    default:
        return 0;
    }
}

// Encodes a real in a binary real format; returns its bytes, or 0 when the
// format is outside 0..3.
int encodeReal(double v, int format, uint8_t* out);

constexpr size_t kMaxStringBytes = 32704;
constexpr size_t kMaxRecordBytes = 32767;

// ---------------------------------------------------------------------------
class SizeCounter {
public:
    static constexpr bool kText = false;
    explicit SizeCounter(const CgmHandle& h) : h_(h) {}
    const CgmHandle& handle() const { return h_; }

    void integer(int64_t) { addPrecision(h_.integerPrecision); }
    void index(int64_t) { addPrecision(h_.indexPrecision); }
    void enumerated(const EnumList&, int) { length += 2; }
    void colorIndex(int64_t) { addPrecision(h_.colorIndexPrecision); }
    void colorComponent(int64_t) { addPrecision(h_.colorPrecision); }
    void directColor(const int32_t*)
    {
        for (int i = 0; i < 3; ++i) addPrecision(h_.colorPrecision);
    }
    void color(const RtgColor& c)
    {
        if (c.direct)
            directColor(c.value);
        else
            colorIndex(c.value[0]);
    }
    void real(double) { addReal(h_.realKind); }
    void scaleFactor(double) { addReal(h_.realKind); }
    void vdc(const RtgValue&)
    {
        if (h_.vdcType == RTG_VDC_REAL)
            addReal(h_.vdcRealKind);
        else
            addPrecision(h_.vdcIntegerPrecision);
    }
    void point(const RtgPoint& p)
    {
        vdc(p.x);
        vdc(p.y);
    }
    void points(const RtgPoint* p, int32_t n)
    {
        if (n <= 0) return;
        const uint64_t before = length;
        point(p[0]);
        length = before + (length - before) * static_cast<uint64_t>(n);
    }
    // A string's count is one 15-bit partition length at most, and a string
    // holds at most 32704 bytes; a longer one is refused rather than cut.
    void string(const char* s)
    {
        size_t n = std::strlen(s);
        if (n > kMaxStringBytes && !error) error = RTG_ERR_LENGTH;
        length += n + (n < 255 ? 1 : 3);
    }
    void sized(int64_t, int bytes, bool) { length += bytes; }
    void recordCount(size_t n)
    {
        if (n > kMaxRecordBytes && !error) error = RTG_ERR_LENGTH;
        length += n < 255 ? 1 : 3;
    }
    void raw(const uint8_t*, size_t n) { length += n; }
    void token(const char*) {}

    uint64_t length = 0;
    int error = 0;

private:
    void addPrecision(int code)
    {
        int b = precisionBytes(code);
        if (b == 0 && !error) error = RTG_ERR_PRECISION;
        length += b;
    }
    void addReal(int format)
    {
        int b = realBytes(format);
        if (b == 0 && !error) error = RTG_ERR_REAL_FORMAT;
        length += b;
    }
    const CgmHandle& h_;
};

// ---------------------------------------------------------------------------
// The typed parameter calls of the two binary writers, in terms of the two
// value encoders each has: signedValue(v, bytes) and realValue(v, format).
template <class Writer>
class BinaryValues {
public:
    void integer(int64_t v) { self().signedValue(v, precisionBytes(handle().integerPrecision)); }
    void index(int64_t v) { self().signedValue(v, precisionBytes(handle().indexPrecision)); }
    void enumerated(const EnumList&, int v) { self().signedValue(v, 2); }
    void colorIndex(int64_t v) { self().signedValue(v, precisionBytes(handle().colorIndexPrecision)); }
    void colorComponent(int64_t v) { self().signedValue(v, precisionBytes(handle().colorPrecision)); }
    void directColor(const int32_t* rgb)
    {
        for (int i = 0; i < 3; ++i) colorComponent(rgb[i]);
    }
    void color(const RtgColor& c)
    {
        if (c.direct)
            directColor(c.value);
        else
            colorIndex(c.value[0]);
    }
    void real(double v) { self().realValue(v, handle().realKind); }
    // SCALE MODE's factor is floating point of the real format's width.
    void scaleFactor(double v)
    {
        self().realValue(v, realBytes(handle().realKind) == 8 ? kFloat64 : kFloat32);
    }
    void vdc(const RtgValue& v)
    {
        if (handle().vdcType == RTG_VDC_REAL)
            self().realValue(v.r, handle().vdcRealKind);
        else
            self().signedValue(v.i, precisionBytes(handle().vdcIntegerPrecision));
    }
    void point(const RtgPoint& p)
    {
        vdc(p.x);
        vdc(p.y);
    }

private:
    Writer& self() { return static_cast<Writer&>(*this); }
    const CgmHandle& handle() { return static_cast<const Writer&>(*this).h_; }
};

// ---------------------------------------------------------------------------
class BinaryWriter : public BinaryValues<BinaryWriter> {
public:
    static constexpr bool kText = false;
    explicit BinaryWriter(CgmHandle& h) : h_(h) {}
    CgmHandle& handle() { return h_; }

    void begin(int elementClass, int id, uint32_t declared);
    int end();

    // A point list, encoded in chunks that respect the partitions.
    void points(const RtgPoint* p, int32_t n);
    void string(const char* s);
    void sized(int64_t v, int bytes, bool) { signedValue(v, bytes); }
    void recordCount(size_t n);
    void raw(const uint8_t* data, size_t n);
    void token(const char*) {}

    int error = 0;

private:
    friend class BinaryValues<BinaryWriter>;
    void signedValue(int64_t v, int bytes)
    {
        if (bytes == 0) return setError(RTG_ERR_PRECISION);
        uint8_t b[8];
        for (int i = bytes - 1; i >= 0; --i) {
            b[i] = static_cast<uint8_t>(v & 0xFF);
            v >>= 8;
        }
        value(b, bytes);
    }
    void realValue(double v, int format)
    {
        uint8_t b[8];
        if (int n = encodeReal(v, format, b))
            value(b, static_cast<size_t>(n));
        else
            setError(RTG_ERR_REAL_FORMAT);
    }
    // Writes one value that must fit in the current partition.
    void value(const uint8_t* b, size_t k)
    {
        if (!room(k)) return;
        put(b, k);
        remain_ -= static_cast<uint32_t>(k);
    }
    bool room(size_t k);
    void openPartition();
    void put(const void* b, size_t k)
    {
        if (error) return;
        if (int s = writeBytes(h_, b, k)) setError(s);
    }
    void setError(int code)
    {
        if (!error) error = code;
    }

    CgmHandle& h_;
    uint32_t declared_ = 0;
    uint32_t covered_ = 0; // parameter bytes covered by written headers
    uint32_t remain_ = 0;  // bytes still to come in the current partition
    bool more_ = false;    // the current partition is not the last one
    bool odd_ = false;     // the current partition has an odd length
};

// ---------------------------------------------------------------------------
// The binary parameters of one short element, encoded in one pass into a
// scratch buffer: the bytes BinaryWriter writes for an element of a single
// partition. An element it cannot take whole (longer than its room, or a
// parameter in error) is left to the two-pass path, which writes it (or
// reports its error) as it always has.
class StagingWriter : public BinaryValues<StagingWriter> {
public:
    static constexpr bool kText = false;
    static constexpr size_t kRoom = 2048; // parameter bytes
    static constexpr size_t kHeaderRoom = 4;
    explicit StagingWriter(const CgmHandle& h) : h_(h) {}
    const CgmHandle& handle() const { return h_; }

    // The two-pass path writes an element's points in one write.
    void points(const RtgPoint* p, int32_t n)
    {
        if (h_.vdcType != RTG_VDC_INTEGER || h_.vdcIntegerPrecision != 1) {
            const size_t starts = startCount_;
            for (int32_t i = 0; i < n; ++i) point(p[i]);
            if (n > 0 && startCount_ > starts) startCount_ = starts + 1;
            return;
        }
        // The common case, 16-bit integer VDC.
        if (n < 0 || static_cast<size_t>(n) * 4 > kRoom - length_) return setError(RTG_ERR_LENGTH);
        if (n > 0) markWrite();
        uint8_t* out = bytes_ + kHeaderRoom + length_;
        for (int32_t i = 0; i < n; ++i, out += 4) {
            const auto x = static_cast<uint32_t>(p[i].x.i), y = static_cast<uint32_t>(p[i].y.i);
            out[0] = static_cast<uint8_t>(x >> 8);
            out[1] = static_cast<uint8_t>(x);
            out[2] = static_cast<uint8_t>(y >> 8);
            out[3] = static_cast<uint8_t>(y);
        }
        length_ += static_cast<size_t>(n) * 4;
    }
    void string(const char* s)
    {
        const size_t n = std::strlen(s);
        recordCount(n);
        raw(reinterpret_cast<const uint8_t*>(s), n);
    }
    void sized(int64_t v, int bytes, bool) { signedValue(v, bytes); }
    void recordCount(size_t n)
    {
        uint8_t b[3];
        if (n < 255) {
            b[0] = static_cast<uint8_t>(n);
            return raw(b, 1);
        }
        b[0] = 255;
        b[1] = static_cast<uint8_t>(n >> 8);
        b[2] = static_cast<uint8_t>(n);
        raw(b, 3);
    }
    void raw(const uint8_t* data, size_t n)
    {
        if (n > kRoom - length_) return setError(RTG_ERR_LENGTH);
        if (n > 0) markWrite();
        std::memcpy(bytes_ + kHeaderRoom + length_, data, n);
        length_ += n;
    }
    void token(const char*) {}

    // A structured data record: its byte count, then what `entries` writes.
    // The count is known once the entries are written, so it is put in
    // front of them then (one byte below 255, else 255 and 16 bits), where
    // the two-pass path counts the entries in a pass of their own first.
    template <class Entries>
    void countedRecord(Entries&& entries)
    {
        const size_t at = length_;
        const size_t countStart = startCount_;
        raw(reinterpret_cast<const uint8_t*>(""), 1); // the count's place
        entries();
        if (error) return;
        uint8_t* count = bytes_ + kHeaderRoom + at;
        const size_t n = length_ - at - 1;
        if (n < 255) {
            count[0] = static_cast<uint8_t>(n);
            return;
        }
        if (2 > kRoom - length_) return setError(RTG_ERR_LENGTH);
        std::memmove(count + 3, count + 1, n);
        count[0] = 255;
        count[1] = static_cast<uint8_t>(n >> 8);
        count[2] = static_cast<uint8_t>(n);
        length_ += 2;
        for (size_t i = countStart + 1; i < std::min(startCount_, kMaxStarts); ++i) starts_[i] += 2;
    }

    // Writes the element (command header, parameters, padding) when no
    // error came up and the output buffer takes it whole with room to spare:
    // then no write of the two-pass path would have flushed inside it, so
    // the bytes and the flushes are the same. False when it did not.
    bool commit(CgmHandle& h, int elementClass, int id)
    {
        if (error || !h.Buffered()) return false;
        size_t total;
        const uint8_t* start = finish(elementClass, id, total);
        if (kOutputBufferUsed - h.position < total + kOutputMinimumFree) return false;
        std::memcpy(h.buffer + h.position, start, total);
        h.position += total;
        return true;
    }

    // On a recording: appends the element whole, with where each write of
    // the two-pass path would have begun (the header, each value, the
    // padding), so that writing the recording makes that path's flushes.
    // kNotStaged when it was not staged whole; else 0 or the error code.
    static constexpr int kNotStaged = -1;
    int record(CgmHandle& h, int elementClass, int id)
    {
        if (error || !h.recording || startCount_ + 2 > kMaxStarts) return kNotStaged;
        size_t total;
        const uint8_t* start = finish(elementClass, id, total);
        const size_t headerBytes = static_cast<size_t>(bytes_ + kHeaderRoom - start);
        uint16_t starts[kMaxStarts];
        size_t count = 0;
        starts[count++] = 0;
        for (size_t i = 0; i < startCount_; ++i)
            starts[count++] = static_cast<uint16_t>(headerBytes + starts_[i]);
        if (length_ & 1) starts[count++] = static_cast<uint16_t>(headerBytes + length_);
        return recordWhole(h, start, total, starts, count);
    }

    int error = 0;

private:
    friend class BinaryValues<StagingWriter>;
    // Puts the command header in front of the parameters and the padding
    // after them; returns where the element begins and its bytes.
    const uint8_t* finish(int elementClass, int id, size_t& total)
    {
        const auto head = static_cast<uint16_t>((elementClass << 12) | (id << 5));
        size_t headerBytes;
        uint8_t* start;
        if (length_ <= 30) {
            headerBytes = 2;
            start = bytes_ + kHeaderRoom - 2;
            start[0] = static_cast<uint8_t>((head | length_) >> 8);
            start[1] = static_cast<uint8_t>(head | length_);
        } else {
            headerBytes = 4;
            start = bytes_;
            start[0] = static_cast<uint8_t>((head | 31) >> 8);
            start[1] = static_cast<uint8_t>(head | 31);
            start[2] = static_cast<uint8_t>(length_ >> 8);
            start[3] = static_cast<uint8_t>(length_);
        }
        if (length_ & 1) bytes_[kHeaderRoom + length_] = 0;
        total = headerBytes + length_ + (length_ & 1);
        return start;
    }
    // A write of the two-pass path begins at the current length (kept only
    // as far as there is room; record() refuses an element with more).
    void markWrite()
    {
        if (startCount_ < kMaxStarts) starts_[startCount_] = static_cast<uint16_t>(length_);
        ++startCount_;
    }
    void signedValue(int64_t v, int bytes)
    {
        if (bytes == 0) return setError(RTG_ERR_PRECISION);
        if (static_cast<size_t>(bytes) > kRoom - length_) return setError(RTG_ERR_LENGTH);
        markWrite();
        uint8_t* b = bytes_ + kHeaderRoom + length_;
        for (int i = bytes - 1; i >= 0; --i) {
            b[i] = static_cast<uint8_t>(v & 0xFF);
            v >>= 8;
        }
        length_ += static_cast<size_t>(bytes);
    }
    void realValue(double v, int format)
    {
        uint8_t b[8];
        if (int n = encodeReal(v, format, b))
            raw(b, static_cast<size_t>(n));
        else
            setError(RTG_ERR_REAL_FORMAT);
    }
    void setError(int code)
    {
        if (!error) error = code;
    }

    static constexpr size_t kMaxStarts = 256;
    const CgmHandle& h_;
    size_t length_ = 0;
    uint8_t bytes_[kHeaderRoom + kRoom + 1]; // header room, parameters, padding
    size_t startCount_ = 0;
    uint16_t starts_[kMaxStarts]; // parameter offsets where the writes begin
};

// ---------------------------------------------------------------------------
class TextWriter {
public:
    static constexpr bool kText = true;
    explicit TextWriter(CgmHandle& h) : h_(h) {}
    CgmHandle& handle() { return h_; }

    void begin(const ElementInfo& element);
    int end();

    void integer(int64_t v) { number(v); }
    void index(int64_t v) { number(v); }
    void enumerated(const EnumList& list, int v) { token(enumKeyword(list.keywords[v])); }
    void colorIndex(int64_t v) { number(v); }
    void colorComponent(int64_t v) { number(v); }
    void directColor(const int32_t* rgb)
    {
        for (int i = 0; i < 3; ++i) number(rgb[i]);
    }
    void color(const RtgColor& c)
    {
        if (c.direct)
            directColor(c.value);
        else
            number(c.value[0]);
    }
    void real(double v) { realNumber(v, h_.realDigits); }
    void scaleFactor(double v) { realNumber(v, h_.realDigits); }
    void vdc(const RtgValue& v)
    {
        if (h_.vdcType == RTG_VDC_REAL)
            realNumber(v.r, h_.vdcRealDigits);
        else
            number(v.i);
    }
    void point(const RtgPoint& p)
    {
        vdc(p.x);
        vdc(p.y);
    }
    void points(const RtgPoint* p, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) point(p[i]);
    }
    void string(const char* s);
    void sized(int64_t v, int bytes, bool isUnsigned)
    {
        number(isUnsigned && bytes == 4 ? static_cast<int64_t>(static_cast<uint32_t>(v)) : v);
    }
    void recordCount(size_t) {}
    void raw(const uint8_t*, size_t) {}
    // A bare token (a keyword or a piece of the element list).
    void token(const char* text) { token(text, std::strlen(text), std::strlen(text) + 1); }

    int error = 0;

private:
    void number(int64_t v);
    void realNumber(double v, int digits);
    // Writes " text"; `width` (blank included) decides the line break.
    void token(const char* text, size_t length, size_t width);
    void put(const void* b, size_t k)
    {
        if (error) return;
        if (int s = writeBytes(h_, b, k)) setError(s);
    }
    void setError(int code)
    {
        if (!error) error = code;
    }

    CgmHandle& h_;
    size_t column_ = 0;
};

// Formats a real as the clear-text encoding writes it ("%.*lf", then trailing
// zeros shrunk to one). Returns the length, or -1 when it cannot be formatted.
int formatReal(double v, int digits, char* out, size_t size);

} // namespace rtg
