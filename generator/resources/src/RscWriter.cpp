// RscWriter.cpp: font resource container writer and the text description
// parser.
#include "resources/RscWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FontResourceFile.h"

namespace resources {

namespace {

// Turns a text description of stroke fonts into the bytes of a font resource file and can write
// them to disk. ParseFontDescription fills RscFont records line by line; FontNames and AddFont
// then serialise these into typed resource bodies. BuildFontResource lays the bodies out behind a
// type table and one resource list per type, the directory that FindType and FindResource walk.
// All multi-byte values are built in a growing byte buffer, low byte first, as GetU16 and GetU32
// expect, whatever the byte order of the host.
class Bytes {
public:
    std::vector<unsigned char> data;
    std::size_t Size() const { return data.size(); }
    void U8(unsigned v) { data.push_back(static_cast<unsigned char>(v)); }
    void U16(unsigned v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    // Overwrites bytes that already exist and never grows the buffer, so the caller must have
    // reserved them, here with Zeros.
    void PutU32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    void PutU16(std::size_t at, unsigned v)
    {
        data[at] = v & 0xFF;
        data[at + 1] = (v >> 8) & 0xFF;
    }
    void Append(const Bytes& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
};

// One body with the key it is found by. FindResource stops at the first row with a matching id, so
// of two fonts with the same id only the first is reached.
struct Resource {
    std::uint32_t type, id;
    Bytes body;
};

// Body of the names resource: 8 bytes with the font count in the second word, then one record per
// font of 20 fixed bytes and the name. The stored length counts the closing zero but not the
// padding: "ab" gives length 3, and one more zero brings the record from 23 to 24 bytes.
Bytes FontNames(const std::vector<RscFont>& fonts)
{
    Bytes b;
    b.U32(0);
    b.U32(static_cast<std::uint32_t>(fonts.size()));
    for (const RscFont& f : fonts) {
        const std::uint32_t length = static_cast<std::uint32_t>(f.name.size() + 1);
        b.U32(0);
        b.U32(0);
        b.U32(f.id);
        b.U32(0);
        b.U32(length);
        for (char ch : f.name) b.U8(static_cast<unsigned char>(ch));
        b.U8(0);
        while (b.Size() % 4) b.U8(0);
    }
    return b;
}

void AddFont(const RscFont& font, std::vector<Resource>& out)
{
    std::vector<RscGlyph> glyphs = font.glyphs;
    // Sorts a copy, since the font is const. The stable sort leaves glyphs with equal codes in the
    // order they were described.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const RscGlyph& a, const RscGlyph& b) { return a.code < b.code; });
    glyphs.push_back(RscGlyph{0xFFFF, {}}); // ends the table
    // The count includes the 0xFFFF end entry.
    const unsigned n = static_cast<unsigned>(glyphs.size());

    Bytes header;
    header.Zeros(64);
    header.PutU16(32, n);
    header.PutU16(38, font.defaultCode);
    // The cast keeps the two's complement bits of a negative value: -5 is stored as FB FF, which
    // GetS16 reads back as -5.
    header.PutU16(52, static_cast<std::uint16_t>(font.ascent));
    header.PutU16(58, static_cast<std::uint16_t>(font.descent));

    Bytes table, offsets, vectors;
    // Each glyph adds one 20-byte row to the table and one 8-byte row to the offsets, so the same
    // index serves both.
    for (const RscGlyph& g : glyphs) {
        table.U16(g.code);
        table.Zeros(18);
        // Offsets count from the start of this font's vector body, not of the file. A glyph
        // without strokes adds no bytes and gets size 0.
        const std::size_t start = vectors.Size();
        if (!g.strokes.empty()) {
            vectors.Zeros(8);
            vectors.U32(static_cast<std::uint32_t>(g.strokes.size()));
            // A stroke takes 4 bytes plus 4 for each point, so a glyph with one stroke of two
            // points fills 12 + 4 + 8 = 24 bytes.
            for (const RscStroke& s : g.strokes) {
                vectors.U8(s.kind);
                vectors.U8(s.colour);
                vectors.U16(static_cast<unsigned>(s.points.size()));
                for (const GlyphPoint& p : s.points) {
                    vectors.U16(static_cast<std::uint16_t>(p.x));
                    vectors.U16(static_cast<std::uint16_t>(p.y));
                }
            }
        }
        offsets.U32(static_cast<std::uint32_t>(start));
        offsets.U32(static_cast<std::uint32_t>(vectors.Size() - start));
    }
    out.push_back({kTypeFontHeader, font.id, header});
    out.push_back({kTypeCharTable, font.id, table});
    out.push_back({kTypeVectorOffsets, font.id, offsets});
    out.push_back({kTypeGlyphVectors, font.id, vectors});
}

} // namespace

// Works in two passes: the first reserves all lists, so that the second knows where the data
// begins and can fill in the rows while appending bodies.
std::vector<unsigned char> BuildFontResource(const std::vector<RscFont>& fonts,
                                             std::vector<RscPlacement>* placements)
{
    std::vector<Resource> resources;
    resources.push_back({kTypeFontNames, 1, FontNames(fonts)});
    for (const RscFont& f : fonts) AddFont(f, resources);

    // Types in first-seen order, each with its resources.
    std::vector<std::uint32_t> types;
    for (const Resource& r : resources)
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);

    Bytes file;
    file.Zeros(84);
    const char tag[] = "font resource file";
    // Leaves out the string's closing zero; the bytes after the tag are zero already.
    std::memcpy(file.data.data(), tag, sizeof tag - 1);
    const std::size_t typeTable = file.Size();
    file.PutU32(76, static_cast<std::uint32_t>(typeTable));
    file.PutU32(80, static_cast<std::uint32_t>(types.size()));
    // With five types the first list starts at 84 + 24 * 5 = 204.
    file.Zeros(24 * types.size());
    // Resource lists, then the data.
    std::vector<std::size_t> listAt(types.size());
    for (std::size_t t = 0; t < types.size(); ++t) {
        listAt[t] = file.Size();
        std::uint32_t count = 0;
        for (const Resource& r : resources) count += r.type == types[t];
        const std::size_t row = typeTable + 24 * t;
        file.PutU32(row + 4, types[t]);
        file.PutU32(row + 8, count);
        file.PutU32(row + 12, static_cast<std::uint32_t>(listAt[t]));
        file.Zeros(32 * count);
    }
    for (std::size_t t = 0; t < types.size(); ++t) {
        std::size_t row = listAt[t];
        for (const Resource& r : resources) {
            if (r.type != types[t]) continue;
            file.PutU32(row + 4, r.id);
            // The row must be filled before the append, while the file's size is still the offset
            // of this body. The size stored leaves out the padding that follows.
            file.PutU32(row + 8, static_cast<std::uint32_t>(file.Size()));
            file.PutU32(row + 12, static_cast<std::uint32_t>(r.body.Size()));
            if (placements)
                placements->push_back({r.type, r.id, static_cast<std::uint32_t>(file.Size()),
                                       static_cast<std::uint32_t>(r.body.Size())});
            file.Append(r.body);
            while (file.Size() % 4) file.U8(0);
            row += 32;
        }
    }
    return file.data;
}

bool WriteFontResourceFile(const char* path, const std::vector<RscFont>& fonts, std::string* error)
{
    const std::vector<unsigned char> bytes = BuildFontResource(fonts);
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        if (error) *error = std::string("cannot create ") + path;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the stream is closed even after a short write; it also reports
    // errors that show up only when buffered bytes are flushed.
    if (std::fclose(f) != 0 || !ok) {
        if (error) *error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

namespace {

// A code: a decimal number, or one character in single quotes ('A').
bool ParseCode(const std::string& word, long* code)
{
    if (word.size() == 3 && word[0] == '\'' && word[2] == '\'') {
        *code = static_cast<unsigned char>(word[1]);
        return true;
    }
    // Base 0 also takes 0x41 as 65 and reads a leading zero as octal, so 010 is 8.
    char* end = nullptr;
    *code = std::strtol(word.c_str(), &end, 0);
    // An empty word needs its own test, because strtol would stop at its end with the value 0.
    return !word.empty() && *end == 0 && *code >= 0 && *code <= 0xFFFF;
}

bool ParseNumber(const std::string& word, long low, long high, long* value)
{
    char* end = nullptr;
    *value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == 0 && *value >= low && *value <= high;
}

// Splits at the first comma, so "1,2,3" fails on the rest "2,3" and "5," on an empty number. The
// point is set only on success.
bool ParsePoint(const std::string& word, GlyphPoint* point)
{
    const std::size_t comma = word.find(',');
    long x = 0, y = 0;
    if (comma == std::string::npos || !ParseNumber(word.substr(0, comma), -32768, 32767, &x) ||
        !ParseNumber(word.substr(comma + 1), -32768, 32767, &y))
        return false;
    *point = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    return true;
}

} // namespace

// Appends to the fonts passed in; those read before a bad line stay there when it returns false.
bool ParseFontDescription(const std::string& text, std::vector<RscFont>* fonts, std::string* error)
{
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Cuts at the first '#' wherever it stands, even inside quotes, so that character's code
        // must be given as a number, 35.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        long v = 0, v2 = 0;
        if (cmd == "font") {
            if (w.size() != 3 || !ParseNumber(w[2], 0, 0x7FFFFFFF, &v)) return fail("expected: font NAME ID");
            RscFont f;
            f.name = w[1];
            f.id = static_cast<std::uint32_t>(v);
            fonts->push_back(std::move(f));
            continue;
        }
        // Guards the back() below, which needs at least one font.
        if (fonts->empty()) return fail("'" + cmd + "' before the first 'font'");
        RscFont& font = fonts->back();
        if (cmd == "default") {
            if (w.size() != 2 || !ParseCode(w[1], &v)) return fail("expected: default CODE");
            font.defaultCode = static_cast<std::uint16_t>(v);
        } else if (cmd == "metrics") {
            if (w.size() != 3 || !ParseNumber(w[1], -32768, 32767, &v) ||
                !ParseNumber(w[2], -32768, 32767, &v2))
                return fail("expected: metrics ASCENT DESCENT");
            font.ascent = static_cast<std::int16_t>(v);
            font.descent = static_cast<std::int16_t>(v2);
        } else if (cmd == "glyph") {
            if (w.size() != 2 || !ParseCode(w[1], &v)) return fail("expected: glyph CODE");
            // Strokes that follow go to this glyph until the next 'glyph' or 'font' line.
            font.glyphs.push_back(RscGlyph{static_cast<std::uint16_t>(v), {}});
        } else if (cmd == "line" || cmd == "polygon" || cmd == "stroke") {
            if (font.glyphs.empty()) return fail("stroke before the first 'glyph'");
            std::size_t at = 1;
            RscStroke stroke;
            stroke.kind = cmd == "line" ? kStrokeOpenLine : kStrokeFilledPolygon;
            if (cmd == "stroke") {
                if (w.size() < 2 || !ParseNumber(w[1], 0, 255, &v))
                    return fail("expected: stroke KIND COLOUR X,Y...");
                stroke.kind = static_cast<std::uint8_t>(v);
                // The colour moves one word on, after the kind: "stroke 3 7 0,0 10,0" has kind 3,
                // colour 7 and two points.
                at = 2;
            }
            if (w.size() <= at || !ParseNumber(w[at], 0, 255, &v)) return fail("expected a colour 0..255");
            stroke.colour = static_cast<std::uint8_t>(v);
            // A stroke with no points is accepted.
            for (std::size_t i = at + 1; i < w.size(); ++i) {
                GlyphPoint p;
                if (!ParsePoint(w[i], &p)) return fail("bad point '" + w[i] + "'");
                stroke.points.push_back(p);
            }
            font.glyphs.back().strokes.push_back(std::move(stroke));
        } else {
            return fail("unknown keyword '" + cmd + "'");
        }
    }
    if (fonts->empty()) {
        lineNumber = 0;
        return fail("no font described");
    }
    return true;
}

} // namespace resources
