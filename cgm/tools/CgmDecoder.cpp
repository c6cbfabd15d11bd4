// Binary CGM decoder: element framing, then per-element parameter decoding
// with the precisions the metafile itself sets.
#include "CgmDecoder.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "cgm/ElementTable.h"

namespace rtgdecode {
namespace {

uint32_t word16(const std::string& d, size_t at)
{
    return (static_cast<uint8_t>(d[at]) << 8) | static_cast<uint8_t>(d[at + 1]);
}

} // namespace

bool forEachElement(const std::string& data, const std::function<void(const Element&)>& visit,
                    std::string& error)
{
    size_t at = 0;
    while (at + 2 <= data.size()) {
        Element e;
        e.offset = at;
        const uint32_t head = word16(data, at);
        at += 2;
        e.elementClass = static_cast<int>(head >> 12);
        e.id = static_cast<int>((head >> 5) & 0x7F);
        uint32_t length = head & 0x1F;
        bool more = false;
        if (length == 31) {
            if (at + 2 > data.size()) return error = "truncated long-form header", false;
            const uint32_t part = word16(data, at);
            at += 2;
            more = part & 0x8000;
            length = part & 0x7FFF;
        }
        for (;;) {
            if (at + length > data.size()) return error = "element data end early", false;
            e.parameters.append(data, at, length);
            at += length + (length & 1);
            if (!more) break;
            if (at + 2 > data.size()) return error = "truncated partition word", false;
            const uint32_t part = word16(data, at);
            at += 2;
            more = part & 0x8000;
            length = part & 0x7FFF;
        }
        visit(e);
    }
    if (at != data.size()) return error = "odd byte at the end", false;
    return true;
}

namespace {

const char* const kVdcType[] = {"INTEGER", "REAL"};
const char* const kScaleMode[] = {"ABSTRACT", "METRIC"};
const char* const kColorMode[] = {"INDEXED", "DIRECT"};
const char* const kWidthMode[] = {"ABS", "SCALED"};
const char* const kOnOff[] = {"OFF", "ON"};
const char* const kTextPrec[] = {"STRING", "CHAR", "STROKE"};
const char* const kTextPath[] = {"RIGHT", "LEFT", "UP", "DOWN"};
const char* const kHorizontal[] = {"NORMHORIZ", "LEFT", "CTR", "RIGHT", "CONTHORIZ"};
const char* const kVertical[] = {"NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM", "CONTVERT"};
const char* const kIntStyle[] = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};
const char* const kAsfValue[] = {"INDIV", "BUNDLED"};
const char* const kFinal[] = {"NOTFINAL", "FINAL"};
const char* const kInheritance[] = {"STLIST", "PIC"};
const char* const kAsfType[] = {"LINETYPE",   "LINEWIDTH",     "LINECOLR", "MARKERTYPE", "MARKERSIZE",
                                "MARKERCOLR", "TEXTFONTINDEX", "TEXTPREC", "CHAREXPAN",  "CHARSPACE",
                                "TEXTCOLR",   "INTSTYLE",      "FILLCOLR", "HATCHINDEX", "PATINDEX",
                                "EDGETYPE",   "EDGEWIDTH",     "EDGECOLR"};

template <size_t N>
constexpr int countOf(const char* const (&)[N])
{
    return static_cast<int>(N);
}

// The precisions in force, as the metafile sets them.
struct State {
    int integerBytes = 2, indexBytes = 2, colorBytes = 1, colorIndexBytes = 1;
    int vdcIntegerBytes = 2;
    int realFormat = 0, vdcRealFormat = 0; // 0 fixed 32, 1 fixed 64, 2 float 32, 3 float 64
    bool vdcReal = false;
    bool colorDirect = false;
    bool lineWidthScaled = true, edgeWidthScaled = true;
};

class ParameterReader {
public:
    explicit ParameterReader(const std::string& p) : p_(p) {}

    bool atEnd() const { return at_ >= p_.size(); }
    bool failed() const { return failed_; }

    int64_t signedInt(int bytes)
    {
        if (!need(bytes)) return 0;
        int64_t v = static_cast<int8_t>(p_[at_]);
        for (int i = 1; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(p_[at_ + i]);
        at_ += bytes;
        return v;
    }
    uint64_t unsignedInt(int bytes)
    {
        if (!need(bytes)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(p_[at_ + i]);
        at_ += bytes;
        return v;
    }
    double real(int format)
    {
        switch (format) {
        case 0: {
            double w = static_cast<double>(signedInt(2));
            return w + static_cast<double>(unsignedInt(2)) / 65536.0;
        }
        case 1: {
            double w = static_cast<double>(signedInt(4));
            return w + static_cast<double>(unsignedInt(4)) / 4294967296.0;
        }
        case 2: {
            uint32_t bits = static_cast<uint32_t>(unsignedInt(4));
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
        default: {
            uint64_t bits = unsignedInt(8);
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        }
    }
    std::string string()
    {
        size_t n = static_cast<size_t>(unsignedInt(1));
        if (n == 255) n = static_cast<size_t>(unsignedInt(2) & 0x7FFF);
        if (!need(n)) return {};
        std::string s = p_.substr(at_, n);
        at_ += n;
        return s;
    }
    // A structured data record: its byte count, then its bytes.
    std::string record() { return string(); }

private:
    bool need(size_t n)
    {
        if (at_ + n > p_.size()) {
            failed_ = true;
            at_ = p_.size();
            return false;
        }
        return true;
    }
    const std::string& p_;
    size_t at_ = 0;
    bool failed_ = false;
};

// Writes tokens of one element as the clear-text encoding spells them.
class Line {
public:
    explicit Line(std::string& out) : out_(out) {}
    void keyword(const char* k) { out_ += k; }
    void token(const std::string& t)
    {
        out_ += ' ';
        out_ += t;
    }
    void integer(int64_t v) { token(std::to_string(v)); }
    void real(double v, int digits = 4)
    {
        char text[400];
        std::snprintf(text, sizeof text, "%.*f", digits, v);
        size_t n = std::strlen(text);
        while (n > 2 && text[n - 1] == '0' && text[n - 2] == '0') text[--n] = '\0';
        token(text);
    }
    template <int N>
    void enumerated(const char* const (&list)[N], int64_t v)
    {
        if (v >= 0 && v < N)
            token(list[v]);
        else
            integer(v);
    }
    void string(const std::string& s)
    {
        size_t doubles = 0, singles = 0;
        for (char c : s) {
            if (c == '"')
                ++doubles;
            else if (c == '\'')
                ++singles;
        }
        const char delimiter = (doubles == 0 || (singles > 0 && doubles < singles)) ? '"' : '\'';
        std::string q(1, delimiter);
        for (char c : s) {
            if (doubles && singles && c == delimiter) q += delimiter;
            q += c;
        }
        q += delimiter;
        token(q);
    }
    void end() { out_ += ";\n"; }

private:
    std::string& out_;
};

class Decoder {
public:
    explicit Decoder(std::string& out) : out_(out) {}

    bool element(const Element& e, std::string& error);

private:
    void vdc(ParameterReader& r, Line& l)
    {
        if (s_.vdcReal)
            l.real(r.real(s_.vdcRealFormat));
        else
            l.integer(r.signedInt(s_.vdcIntegerBytes));
    }
    void point(ParameterReader& r, Line& l)
    {
        vdc(r, l);
        vdc(r, l);
    }
    void directColor(ParameterReader& r, Line& l)
    {
        for (int i = 0; i < 3; ++i) l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorBytes)));
    }
    void color(ParameterReader& r, Line& l)
    {
        if (s_.colorDirect)
            directColor(r, l);
        else
            l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorIndexBytes)));
    }
    void record(const std::string& bytes, Line& l, bool& ok, int depth = 0);
    static int bytesOfBits(int64_t bits)
    {
        return (bits == 8 || bits == 16 || bits == 24 || bits == 32) ? static_cast<int>(bits / 8) : 0;
    }

    std::string& out_;
    State s_;
    bool inDefaults_ = false;
};

// Nested records deeper than this are taken as malformed input.
constexpr int kMaxRecordDepth = 32;

void Decoder::record(const std::string& bytes, Line& l, bool& ok, int depth)
{
    if (depth > kMaxRecordDepth) {
        ok = false;
        return;
    }
    ParameterReader r(bytes);
    while (!r.atEnd() && !r.failed()) {
        const int64_t type = r.signedInt(s_.indexBytes);
        const int64_t count = r.signedInt(s_.integerBytes);
        l.integer(type);
        l.integer(count);
        for (int64_t i = 0; i < count && !r.failed(); ++i) {
            switch (type) {
            case 1:
                record(r.record(), l, ok, depth + 1);
                break;
            case 2:
                l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorIndexBytes)));
                break;
            case 3:
                directColor(r, l);
                break;
            case 4:
            case 6:
            case 15:
                l.integer(r.signedInt(s_.integerBytes));
                break;
            case 5:
                l.integer(r.signedInt(2));
                break;
            case 8:
                l.integer(r.signedInt(1));
                break;
            case 9:
                l.integer(r.signedInt(2));
                break;
            case 10:
                l.integer(r.signedInt(4));
                break;
            case 11:
                l.integer(r.signedInt(s_.indexBytes));
                break;
            case 12:
                l.real(r.real(s_.realFormat));
                break;
            case 13:
            case 14:
                l.string(r.string());
                break;
            case 16:
                vdc(r, l);
                break;
            case 17:
                l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorBytes)));
                break;
            case 18:
                l.integer(static_cast<int64_t>(r.unsignedInt(1)));
                break;
            case 19:
                l.integer(static_cast<int64_t>(r.unsignedInt(4)));
                break;
            case 20:
            case 21:
            case 22:
                l.integer(static_cast<int64_t>(r.unsignedInt(2)));
                break;
            default:
                ok = false;
                return;
            }
        }
    }
    if (r.failed()) ok = false;
}

bool Decoder::element(const Element& e, std::string& error)
{
    const int row = rtg::findElement(e.elementClass, e.id);
    const rtg::ElementInfo* info = rtg::elementInfo(row);
    ParameterReader r(e.parameters);
    Line l(out_);
    const int key = e.elementClass * 100 + e.id;

    if (key == 112 && !inDefaults_) { // METAFILE DEFAULTS REPLACEMENT (not nested)
        inDefaults_ = true;
        out_ += "BEGMFDEFAULTS;\n";
        std::string nestedError;
        bool ok = forEachElement(
            e.parameters,
            [&](const Element& inner) {
                if (!element(inner, nestedError)) ok = false;
            },
            nestedError);
        out_ += "ENDMFDEFAULTS;\n";
        inDefaults_ = false;
        if (!ok) error = "in metafile defaults: " + nestedError;
        return ok;
    }
    if (!info) {
        char comment[80];
        std::snprintf(comment, sizeof comment, "%% element class %d id %d, %zu bytes %%\n", e.elementClass,
                      e.id, e.parameters.size());
        out_ += comment;
        return true;
    }
    l.keyword(info->keyword);
    bool ok = true;
    switch (key) {
    case 1:
    case 3:
    case 102:
        l.string(r.string());
        break; // BEGMF, BEGPIC, MFDESC
    case 21:
        l.string(r.string());
        l.string(r.string());
        l.enumerated(kInheritance, r.signedInt(2));
        break;
    case 101:
        l.integer(r.signedInt(s_.integerBytes));
        break;
    case 103: {
        int64_t v = r.signedInt(2);
        l.enumerated(kVdcType, v);
        s_.vdcReal = v == 1;
        break;
    }
    case 104:
    case 106:
    case 107:
    case 108:
    case 301: {
        int64_t bits = r.signedInt(s_.integerBytes);
        l.integer(bits);
        int bytes = bytesOfBits(bits);
        if (bytes) {
            if (key == 104) s_.integerBytes = bytes;
            if (key == 106) s_.indexBytes = bytes;
            if (key == 107) s_.colorBytes = bytes;
            if (key == 108) s_.colorIndexBytes = bytes;
            if (key == 301) s_.vdcIntegerBytes = bytes;
        }
        break;
    }
    case 105:
    case 302: {
        int64_t form = r.signedInt(2), b = r.signedInt(s_.integerBytes), c = r.signedInt(s_.integerBytes);
        l.integer(form);
        l.integer(b);
        l.integer(c);
        int format = -1;
        if (form == 0 && b == 9 && c == 23) format = 2;
        if (form == 0 && b == 12 && c == 52) format = 3;
        if (form == 1 && b == 16 && c == 16) format = 0;
        if (form == 1 && b == 32 && c == 32) format = 1;
        if (format >= 0) (key == 105 ? s_.realFormat : s_.vdcRealFormat) = format;
        break;
    }
    case 109:
        l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorIndexBytes)));
        break;
    case 110:
        for (int i = 0; i < 6; ++i) l.integer(static_cast<int64_t>(r.unsignedInt(s_.colorBytes)));
        break;
    case 111: {
        const int64_t count = r.signedInt(s_.integerBytes);
        std::string words;
        for (int64_t i = 0; i < count && !r.failed(); ++i) {
            int64_t c = r.signedInt(s_.indexBytes), id = r.signedInt(s_.indexBytes);
            const char* name = nullptr;
            for (int row2 = 0; const rtg::ElementInfo* x = rtg::elementInfo(row2); ++row2)
                if (x->elementClass == c && x->id == id && (c != 1 || id != 0)) {
                    name = x->keyword;
                    break;
                }
            if (!words.empty()) words += ' ';
            words += name ? name : "?";
        }
        l.string(words);
        break;
    }
    case 113:
        while (!r.atEnd() && !r.failed()) l.string(r.string());
        break;
    case 201:
        l.enumerated(kScaleMode, r.signedInt(2));
        l.real(r.real(s_.realFormat == 1 || s_.realFormat == 3 ? 3 : 2));
        break;
    case 202: {
        int64_t v = r.signedInt(2);
        l.enumerated(kColorMode, v);
        s_.colorDirect = v == 1;
        break;
    }
    case 203:
    case 204:
    case 205: {
        int64_t v = r.signedInt(2);
        l.enumerated(kWidthMode, v);
        if (key == 203) s_.lineWidthScaled = v == 1;
        if (key == 205) s_.edgeWidthScaled = v == 1;
        break;
    }
    case 206:
        point(r, l);
        point(r, l);
        break;
    case 207:
        directColor(r, l);
        break;
    case 401:
    case 407:
        while (!r.atEnd() && !r.failed()) point(r, l);
        break;
    case 404:
        point(r, l);
        l.enumerated(kFinal, r.signedInt(2));
        l.string(r.string());
        break;
    case 405:
        vdc(r, l);
        vdc(r, l);
        point(r, l);
        l.enumerated(kFinal, r.signedInt(2));
        l.string(r.string());
        break;
    case 411:
        point(r, l);
        point(r, l);
        break;
    case 417:
        point(r, l);
        point(r, l);
        point(r, l);
        break;
    case 502:
    case 527:
        l.integer(r.signedInt(s_.indexBytes));
        break;
    case 503:
    case 528:
        if (key == 503 ? s_.lineWidthScaled : s_.edgeWidthScaled)
            l.real(r.real(s_.realFormat));
        else
            vdc(r, l);
        break;
    case 504:
    case 514:
    case 523:
    case 529:
        color(r, l);
        break;
    case 511:
        l.enumerated(kTextPrec, r.signedInt(2));
        break;
    case 512:
    case 513:
        l.real(r.real(s_.realFormat));
        break;
    case 515:
        vdc(r, l);
        break;
    case 516:
        for (int i = 0; i < 4; ++i) vdc(r, l);
        break;
    case 517:
        l.enumerated(kTextPath, r.signedInt(2));
        break;
    case 518:
        l.enumerated(kHorizontal, r.signedInt(2));
        l.enumerated(kVertical, r.signedInt(2));
        l.real(r.real(s_.realFormat));
        l.real(r.real(s_.realFormat));
        break;
    case 522:
        l.enumerated(kIntStyle, r.signedInt(2));
        break;
    case 530:
        l.enumerated(kOnOff, r.signedInt(2));
        break;
    case 535:
        while (!r.atEnd() && !r.failed()) {
            l.enumerated(kAsfType, r.signedInt(2));
            l.enumerated(kAsfValue, r.signedInt(2));
        }
        break;
    case 901:
        l.string(r.string());
        record(r.record(), l, ok);
        break;
    default:
        if (!e.parameters.empty()) {
            char comment[40];
            std::snprintf(comment, sizeof comment, "%% %zu bytes %%", e.parameters.size());
            l.token(comment);
        }
        break;
    }
    l.end();
    if (r.failed() || !ok || !r.atEnd()) {
        char message[120];
        std::snprintf(message, sizeof message, "element %s at offset %zu: parameters do not match its length",
                      info->keyword, e.offset);
        error = message;
        return false;
    }
    return true;
}

} // namespace

bool decodeToClearText(const std::string& data, std::string& text, std::string& error)
{
    Decoder decoder(text);
    bool ok = true;
    bool framed = forEachElement(
        data,
        [&](const Element& e) {
            if (ok && !decoder.element(e, error)) ok = false;
        },
        error);
    return framed && ok;
}

} // namespace rtgdecode
