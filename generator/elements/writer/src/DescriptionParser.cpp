// Parser of dgnwrite's text description (format in docs/dgnwrite.md).
//
// One statement per line; '#' starts a comment outside quotes. Header
// statements (design, markers, units, origin, coordinates, end-marker) come
// first, then elements in file order. Block elements (cells, text nodes,
// complex chains and shapes, 3D surfaces and solids, colour tables and
// marker records) end with `end`; `link` lines attach a linkage to the
// element started last.
#include <cctype>
#include <cerrno>
#include <limits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "dgnwrite/DesignFileWriter.h"

namespace dgnwrite {

namespace {

// One blank-separated word of a statement. The record of where the quote stood matters because
// quotes are removed: "2d" in quotes is a string, while bare 2d is a flag.
struct Token {
    std::string text;      // quotes removed, escapes resolved
    bool isString = false; // the token began with a quote
};

// Failure inside the parser: carries the message to the statement loop.
struct ParseError {
    std::string message;
};

// Marked noreturn so that callers can use a value straight after the check, with no dummy return.
// The throw abandons the whole parse; ParseDescription catches it and adds the line number.
[[noreturn]] void Fail(const std::string& message)
{
    throw ParseError{message};
}

// Splits one line into tokens. Quotes can open anywhere in a token, so name="A B" becomes the
// single token name=A B with isString false, and only a token that starts with a quote counts as a
// string. An empty "" still yields a token.
std::vector<Token> Tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // The comment sign is tested only where a token would begin, so a # in the middle of a
        // word stays part of that word.
        if (i >= line.size() || line[i] == '#') break;
        Token token;
        token.isString = line[i] == '"';
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                token.text += line[i++];
                continue;
            }
            ++i; // opening quote
            bool closed = false;
            while (i < line.size()) {
                char ch = line[i++];
                if (ch == '"') {
                    closed = true;
                    break;
                }
                if (ch == '\\' && i < line.size()) {
                    const char esc = line[i++];
                    if (esc == 'x' && i + 1 < line.size()) {
                        const std::string hex(line.substr(i, 2));
                        ch = static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
                        i += 2;
                    } else if (esc == 'n') {
                        ch = '\n';
                    } else {
                        ch = esc;
                    }
                }
                token.text += ch;
            }
            if (!closed) Fail("unterminated string");
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The whole text must be consumed, so 12abc fails, and errno catches values beyond 64 bits. Base 0
// also reads a leading zero as octal: 010 gives 8.
long long ParseInteger(const std::string& text, const std::string& what)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 0); // decimal or 0x hex
    if (text.empty() || *end != '\0' || errno != 0) Fail("bad number for " + what + ": " + text);
    return value;
}

// Overflow needs no errno test here: 1e999 turns into infinity, which the isfinite check rejects
// together with the inf and nan spellings that strtod accepts.
double ParseReal(const std::string& text, const std::string& what)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) Fail("bad number for " + what + ": " + text);
    return value;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one. The number parsers
// reject an empty part, so a stray comma becomes an error instead of shifting the later values.
std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        parts.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return parts;
}

// Both bounds are inclusive. The value is returned unchanged so that the check can sit inside a
// larger expression or a cast.
long long CheckRange(long long value, long long low, long long high, const std::string& what)
{
    if (value < low || value > high)
        Fail(what + " must be from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2. The
// range is tested before the cast because converting a double that does not fit is undefined
// behaviour; an infinity from scaling fails the same test.
std::int32_t ToInt32(double v, const std::string& what)
{
    const double rounded = std::floor(v + 0.5);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) Fail(what + " out of the 32-bit range");
    return static_cast<std::int32_t>(rounded);
}

// A point or number token: digits, signs, dots, commas and exponents only,
// beginning like a number (so words such as "2d" stay words).
bool LooksNumeric(const std::string& text)
{
    // This is a filter by characters, not a full syntax check. "3d" is refused for its d and
    // becomes a flag, while a lone "-" passes and fails later when it is parsed.
    if (text.empty()) return false;
    const char first = text[0];
    if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-' && first != '+' && first != '.')
        return false;
    return text.find_first_not_of("0123456789+-.,eE") == std::string::npos;
}

// The statement's key=value attributes, bare flags, point tokens and strings.
class Statement {
public:
    // Sorts the tokens after the keyword into four groups; the list must not be empty. Strings are
    // tested first, so a quoted text containing = is not taken for an attribute. Only the first =
    // separates, so a value may contain more of them.
    explicit Statement(std::vector<Token> tokens)
    {
        keyword_ = tokens.front().text;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            Token& t = tokens[i];
            const std::size_t eq = t.isString ? std::string::npos : t.text.find('=');
            if (t.isString) {
                strings_.push_back(t.text);
            } else if (eq != std::string::npos) {
                const std::string key = t.text.substr(0, eq);
                if (values_.count(key)) Fail("attribute given twice: " + key);
                values_[key] = t.text.substr(eq + 1);
            } else if (LooksNumeric(t.text)) {
                positional_.push_back(t.text);
            } else {
                flags_.insert(t.text);
            }
        }
    }

    const std::string& keyword() const { return keyword_; }
    const std::vector<std::string>& positional() const { return positional_; }
    const std::vector<std::string>& strings() const { return strings_; }

    // Asks without marking the attribute as used, so a handler that calls only Has still gets an
    // error from CheckAllUsed.
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    // Looks the attribute up and marks it as used; the typed readers below all go through here.
    // The pointer refers into this statement's own map and is valid as long as the statement
    // lives.
    const std::string* Value(const std::string& key)
    {
        auto it = values_.find(key);
        if (it == values_.end()) return nullptr;
        used_.insert(key);
        return &it->second;
    }
    // Accepts a bare word or a number: both hole and hole=1 are true, and hole=0 or no mention at
    // all is false. The bare form returns before the key=value form is read, so giving both leaves
    // the second unused and CheckAllUsed reports it.
    bool Flag(const std::string& name)
    {
        if (flags_.count(name)) {
            usedFlags_.insert(name);
            return true;
        }
        if (const std::string* v = Value(name)) return ParseInteger(*v, name) != 0;
        return false;
    }
    // An absent attribute gives nullopt, which lets handlers keep the default already in the
    // element. A value that is present but bad or out of range fails instead of falling back to
    // the default.
    std::optional<long long> Integer(const std::string& key, long long low, long long high)
    {
        const std::string* v = Value(key);
        if (!v) return std::nullopt;
        return CheckRange(ParseInteger(*v, key), low, high, key);
    }
    std::optional<double> Real(const std::string& key)
    {
        const std::string* v = Value(key);
        if (!v) return std::nullopt;
        return ParseReal(*v, key);
    }
    // Reads a comma list and checks how many values it has, both limits included. Callers rely on
    // this when they index the result without testing its size again.
    std::optional<std::vector<double>> Reals(const std::string& key, std::size_t minCount,
                                             std::size_t maxCount)
    {
        const std::string* v = Value(key);
        if (!v) return std::nullopt;
        std::vector<double> out;
        for (const std::string& part : SplitCommas(*v)) out.push_back(ParseReal(part, key));
        if (out.size() < minCount || out.size() > maxCount)
            Fail(key + " needs " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " values");
        return out;
    }
    // Leaves count and range to the caller, since the lists read this way have different limits.
    std::optional<std::vector<long long>> Integers(const std::string& key)
    {
        const std::string* v = Value(key);
        if (!v) return std::nullopt;
        std::vector<long long> out;
        for (const std::string& part : SplitCommas(*v)) out.push_back(ParseInteger(part, key));
        return out;
    }

    // Everything given must have been understood: a misspelt attribute is an
    // error, not a silently ignored value.
    void CheckAllUsed() const
    {
        // Run this after a handler has read everything it knows, as only the reads above mark
        // names as used. It covers attributes and flags; points and strings are left to the
        // handlers, as Element does.
        for (const auto& [key, value] : values_)
            if (!used_.count(key)) Fail("unknown attribute for " + keyword_ + ": " + key);
        for (const std::string& flag : flags_)
            if (!usedFlags_.count(flag)) Fail("unknown word for " + keyword_ + ": " + flag);
    }

private:
    std::string keyword_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
    std::vector<std::string> strings_;
    std::set<std::string> used_;
    std::set<std::string> usedFlags_;
};

// What a keyword stands for: the parsing branch, the type number an element starts with, and
// whether it stays open until its end statement.
struct KindInfo {
    ElementKind kind;
    int type;
    bool block;
};

// Several keywords share a kind and differ only in type: linestring, shape and curve are all
// MultiPoint. The 0 for element is a placeholder that makes CommonAttributes insist on type=. A
// new keyword with an existing kind needs just a row here.
const std::map<std::string, KindInfo>& Kinds()
{
    static const std::map<std::string, KindInfo> kinds = {
        {"line", {ElementKind::Line, 3, false}},
        {"linestring", {ElementKind::MultiPoint, 4, false}},
        {"shape", {ElementKind::MultiPoint, 6, false}},
        {"curve", {ElementKind::MultiPoint, 11, false}},
        {"ellipse", {ElementKind::Ellipse, 15, false}},
        {"arc", {ElementKind::Arc, 16, false}},
        {"text", {ElementKind::Text, 17, false}},
        {"element", {ElementKind::Generic, 0, false}},
        {"cell", {ElementKind::Cell, 2, true}},
        {"textnode", {ElementKind::TextNode, 7, true}},
        {"chain", {ElementKind::ComplexHeader, 12, true}},
        {"cshape", {ElementKind::ComplexHeader, 14, true}},
        {"surface", {ElementKind::SolidHeader, 18, true}},
        {"solid", {ElementKind::SolidHeader, 19, true}},
        {"colortable", {ElementKind::ColorTable, 5, true}},
    };
    return kinds;
}

// Handles statements one at a time and fills the description it was given. Open blocks wait on a
// stack and reach their parent, the marker or the top level when their end arrives.
class Parser {
public:
    explicit Parser(Description& out) : out_(out) {}

    void Statement(std::vector<Token> tokens)
    {
        // The word class is needed here and in the parameter lists below: inside Parser the plain
        // name Statement means this method and hides the type.
        class Statement st(std::move(tokens));
        const std::string& kw = st.keyword();
        if (kw == "design" || kw == "markers") return Header(st);
        if (kw == "units") return Units(st);
        if (kw == "origin") return Origin(st);
        if (kw == "coordinates") return Coordinates(st);
        if (kw == "end-marker") return EndMarker(st);
        if (kw == "end") return End(st);
        if (kw == "link") return Link(st);
        if (kw == "marker") return Marker(st);
        if (kw == "color" || kw == "background" || kw == "entry") return ColorEntry(st);
        auto kind = Kinds().find(kw);
        if (kind == Kinds().end()) Fail("unknown statement: " + kw);
        return Element(st, kind->second);
    }

    void Finish()
    {
        // Point at the statement that opened the block left open.
        if (!stack_.empty()) {
            line = stack_.back()->lineNumber;
            Fail("missing end for " + openKeywords_.back());
        }
        if (marker_) {
            line = markerLine_;
            Fail("missing end for marker");
        }
        // Reached by an empty description or one holding only comments.
        if (!started_) Fail("no design or markers statement");
    }

    // Set by ParseDescription before each line is split, so that splitting errors carry the right
    // number too. Element and Marker copy it to remember where a block began.
    int line = 0;

private:
    // In a marker file the answer can change from one marker to the next, because Marker sets the
    // flag from its dimension.
    bool Is3D() const { return out_.header.is3D; }

    void RequireStarted()
    {
        if (!started_) Fail("the description must begin with a design or markers statement");
    }
    void RequireNoElements(const std::string& what)
    {
        RequireStarted();
        if (elementsSeen_) Fail(what + " must come before the first element");
    }

    // Factor from description units to stored units. With 1000 per sub-unit and 10 sub-units per
    // master unit it is 10000 under "coordinates master", otherwise 1. One operand is turned into
    // a double first, so two large 32-bit values cannot overflow. It is worked out at each call,
    // so units and coordinates affect only the statements after them.
    double Scale() const
    {
        return masterCoordinates_
                   ? static_cast<double>(out_.header.uorPerSubUnit) * out_.header.subUnitsPerMaster
                   : 1.0;
    }
    std::int32_t Coordinate(double v, const std::string& what) const { return ToInt32(v * Scale(), what); }

    // Needs at least two values, which the callers check. A missing z becomes 0, in 3D files as
    // well; a z given in a 2D file is an error even when it is 0.
    IntPoint Point(const std::vector<double>& v, const std::string& what) const
    {
        if (!Is3D() && v.size() == 3) Fail(what + ": a 2D file has no z coordinate");
        return {Coordinate(v[0], what), Coordinate(v[1], what), v.size() > 2 ? Coordinate(v[2], what) : 0};
    }

    // Parses a comma-joined point such as 10,20 or 10,20,5. Blanks inside it would have split it
    // into several tokens, and a single number like 10 is refused here.
    IntPoint PointToken(const std::string& token) const
    {
        std::vector<double> v;
        for (const std::string& part : SplitCommas(token)) v.push_back(ParseReal(part, "point"));
        if (v.size() < 2 || v.size() > 3) Fail("a point is x,y or x,y,z: " + token);
        return Point(v, "point");
    }

    // ---- header statements ----------------------------------------------
    void Header(class Statement& st)
    {
        if (started_) Fail("design or markers given twice");
        started_ = true;
        if (st.keyword() == "markers") {
            out_.kind = Description::Kind::MarkerFile;
        } else {
            out_.kind = Description::Kind::DesignFile;
            // A design with both 3d and 2d is refused: the second word is not read once 3d
            // matches, so CheckAllUsed reports it.
            if (st.Flag("3d"))
                out_.header.is3D = true;
            else if (!st.Flag("2d"))
                Fail("design needs 2d or 3d");
        }
        st.CheckAllUsed();
    }

    void Units(class Statement& st)
    {
        RequireNoElements("units");
        // Each attribute is optional and an absent one leaves the present value alone. The lower
        // limit of 1 keeps the scale factor from becoming zero.
        if (auto v = st.Integer("uor-per-sub", 1, 2147483647))
            out_.header.uorPerSubUnit = static_cast<std::int32_t>(*v);
        if (auto v = st.Integer("sub-per-master", 1, 2147483647))
            out_.header.subUnitsPerMaster = static_cast<std::int32_t>(*v);
        if (const std::string* v = st.Value("master")) out_.header.masterUnitName = *v;
        if (const std::string* v = st.Value("sub")) out_.header.subUnitName = *v;
        // Checked on the stored names, after both have been read, and counted in bytes.
        if (out_.header.masterUnitName.size() > 2 || out_.header.subUnitName.size() > 2)
            Fail("unit names are at most 2 characters");
        st.CheckAllUsed();
    }

    void Origin(class Statement& st)
    {
        RequireNoElements("origin");
        // The values are separate tokens here, origin 0 0 0, unlike the comma-joined points of
        // elements.
        const auto& p = st.positional();
        if (p.size() < 2 || p.size() > 3) Fail("origin needs x y [z]");
        // Scaled with the settings in force now, so units and coordinates must come before origin
        // to have an effect on it. The result stays a double and is not rounded.
        for (std::size_t i = 0; i < p.size(); ++i)
            out_.header.globalOrigin[i] = ParseReal(p[i], "origin") * Scale();
        st.CheckAllUsed();
    }

    void Coordinates(class Statement& st)
    {
        RequireNoElements("coordinates");
        // Without this statement coordinates are taken as uor. If it is repeated, the last one
        // counts.
        if (st.Flag("master"))
            masterCoordinates_ = true;
        else if (st.Flag("uor"))
            masterCoordinates_ = false;
        else
            Fail("coordinates needs uor or master");
        st.CheckAllUsed();
    }

    void EndMarker(class Statement& st)
    {
        // Asks only that the description has begun, so this setting is also accepted after
        // elements.
        RequireStarted();
        if (st.Flag("off"))
            out_.endMarker = false;
        else if (st.Flag("on"))
            out_.endMarker = true;
        else
            Fail("end-marker needs on or off");
        st.CheckAllUsed();
    }

    // ---- elements ---------------------------------------------------------
    void Element(class Statement& st, const KindInfo& info)
    {
        RequireStarted();
        elementsSeen_ = true;
        auto e = std::make_unique<ElementSpec>();
        e->kind = info.kind;
        e->type = info.type;
        e->lineNumber = line;
        // These defaults go in before the attributes are read, so a level= on the statement still
        // replaces the 1. Later colour statements overwrite single entries of the default table.
        if (info.kind == ElementKind::ColorTable) {
            e->level = 1;
            e->colorEntries = DefaultColorEntries();
        }
        // Reads what the kinds share; the switch then reads the rest. Both must run before
        // CheckAllUsed, which would otherwise reject valid attributes.
        CommonAttributes(st, *e);
        switch (info.kind) {
        case ElementKind::Line:
        case ElementKind::MultiPoint:
            Points(st, *e);
            break;
        case ElementKind::Ellipse:
        case ElementKind::Arc:
            Conic(st, *e);
            break;
        case ElementKind::Text:
            Text(st, *e);
            break;
        case ElementKind::TextNode:
            TextNode(st, *e);
            break;
        case ElementKind::Cell:
            Cell(st, *e);
            break;
        case ElementKind::ComplexHeader:
            ComponentCount(st, *e);
            break;
        case ElementKind::SolidHeader:
            Solid(st, *e);
            break;
        case ElementKind::ColorTable:
            if (auto v = st.Integer("screen", 0, 65535)) e->screenFlag = static_cast<int>(*v);
            break;
        case ElementKind::Generic:
            Generic(st, *e);
            break;
        }
        st.CheckAllUsed();
        // Points and strings are not tracked as used, so kinds that do not read them must refuse
        // them here; otherwise a stray point on an ellipse would be dropped without a message.
        if (!st.positional().empty() && info.kind != ElementKind::Line &&
            info.kind != ElementKind::MultiPoint)
            Fail(st.keyword() + " takes no points: " + st.positional().front());
        if (!st.strings().empty() && info.kind != ElementKind::Text)
            Fail(st.keyword() + " takes no text: \"" + st.strings().front() + "\"");

        // A block is held back until End, since its components are still to come. The stack holds
        // pointers, so the element keeps its address while nested blocks make the stack grow, and
        // last_ stays valid for link lines.
        if (info.block) {
            openKeywords_.push_back(st.keyword());
            stack_.push_back(std::move(e));
            last_ = stack_.back().get();
        } else {
            // The element is moved into its container, so last_ must take the address Attach
            // returns, not that of the emptied original.
            last_ = Attach(std::move(e));
        }
    }

    // Puts a finished element where it belongs and returns its new address.
    ElementSpec* Attach(std::unique_ptr<ElementSpec> e)
    {
        // An open block takes precedence over the marker and the top level. The returned address
        // holds until the vector grows again, which is why each caller stores it in last_ at once
        // in place of the previous one.
        if (!stack_.empty()) {
            ElementSpec& parent = *stack_.back();
            if (parent.kind == ElementKind::ColorTable) Fail("a colour table holds no elements");
            parent.components.push_back(std::move(*e));
            return &parent.components.back();
        }
        // Only the outermost element of a marker gets this far; its components went to the block
        // on the stack above. A second outermost element is an error.
        if (out_.kind == Description::Kind::MarkerFile) {
            if (!marker_) Fail("an element of a marker file must be inside a marker block");
            if (markerHasElement_) Fail("a marker holds one element (a complex one with its components)");
            markerHasElement_ = true;
            marker_->element = std::move(*e);
            return &marker_->element;
        }
        out_.elements.push_back(std::move(*e));
        return &out_.elements.back();
    }

    void CommonAttributes(class Statement& st, ElementSpec& e)
    {
        if (auto v = st.Integer("type", 0, 127)) e.type = static_cast<int>(*v);
        // An explicit type=0 is accepted; only leaving the attribute out fails.
        if (e.kind == ElementKind::Generic && !st.Has("type") && e.type == 0) Fail("element needs type=");
        if (auto v = st.Integer("level", 0, 63)) e.level = static_cast<int>(*v);
        if (auto v = st.Integer("color", 0, 255)) e.color = static_cast<int>(*v);
        if (auto v = st.Integer("weight", 0, 31)) e.weight = static_cast<int>(*v);
        if (auto v = st.Integer("style", 0, 7)) e.style = static_cast<int>(*v);
        if (auto v = st.Integer("ggroup", 0, 65535)) e.graphicGroup = static_cast<int>(*v);
        // class and props are merged by OR rather than replacing each other: class=1 with
        // props=0x10 sets 0x11. Bits already set cannot be cleared from here.
        if (auto v = st.Integer("class", 0, 15)) e.properties |= static_cast<std::uint16_t>(*v);
        if (auto v = st.Integer("props", 0, 65535)) e.properties |= static_cast<std::uint16_t>(*v);
        if (auto v = st.Integer("attrindex", 0, 65535)) e.attributeIndex = static_cast<int>(*v);
        e.hole = st.Flag("hole");
        e.deleted = st.Flag("deleted");
        if (st.Has("complex"))
            e.complexBit = st.Flag("complex");
        else if (st.Flag("complex"))
            e.complexBit = true;
        // Four values are spread over six slots with z set to 0: 1,2,3,4 becomes 1,2,0,3,4,0.
        // Reals lets five through, as it knows only a lowest and a highest count, so five is
        // refused separately.
        if (auto r = st.Reals("range", 4, 6)) {
            if (r->size() == 5) Fail("range needs 4 (2D) or 6 values");
            std::array<std::int32_t, 6> range{};
            if (r->size() == 4) {
                range = {Coordinate((*r)[0], "range"), Coordinate((*r)[1], "range"), 0,
                         Coordinate((*r)[2], "range"), Coordinate((*r)[3], "range"), 0};
            } else {
                for (int i = 0; i < 6; ++i) range[i] = Coordinate((*r)[i], "range");
            }
            e.range = range;
        }
    }

    // The points keep the order of the line. One point is enough for linestring, shape and curve,
    // and none is added to close a shape.
    void Points(class Statement& st, ElementSpec& e)
    {
        for (const std::string& token : st.positional()) e.points.push_back(PointToken(token));
        if (e.kind == ElementKind::Line && e.points.size() != 2) Fail("a line has 2 points");
        if (e.points.empty()) Fail(st.keyword() + " needs at least one point");
    }

    void RotationAttributes(class Statement& st, ElementSpec& e)
    {
        // Stored as a whole number of 1/360000 steps: 90 becomes 32400000. The 32-bit limit
        // therefore allows values up to about 5965 either way.
        if (auto v = st.Real("rotation")) e.rotation.angle = ToInt32(*v * 360000.0, "rotation");
        // The four values are stored as given, without scaling or normalising. An angle given on
        // the same statement is kept beside them.
        if (auto q = st.Integers("quat")) {
            if (q->size() != 4) Fail("quat needs 4 values");
            std::array<std::int32_t, 4> quat{};
            for (int i = 0; i < 4; ++i)
                quat[i] = static_cast<std::int32_t>(CheckRange((*q)[i], -2147483648LL, 2147483647LL, "quat"));
            e.rotation.quaternion = quat;
        }
    }

    void Conic(class Statement& st, ElementSpec& e)
    {
        // Centre and axes stay doubles after scaling, unlike the points of lines, which are
        // rounded to integers. The 2D check is repeated here because these values do not pass
        // through Point.
        auto center = st.Reals("center", 2, 3);
        auto axes = st.Reals("axes", 1, 2);
        if (!center || !axes) Fail(st.keyword() + " needs center= and axes=");
        if (!Is3D() && center->size() == 3) Fail("center: a 2D file has no z coordinate");
        for (std::size_t i = 0; i < center->size(); ++i) e.realOrigin[i] = (*center)[i] * Scale();
        e.primaryAxis = (*axes)[0] * Scale();
        // A single axis value is used for both, so axes=5 describes a circle.
        e.secondaryAxis = (axes->size() > 1 ? (*axes)[1] : (*axes)[0]) * Scale();
        RotationAttributes(st, e);
        if (e.kind == ElementKind::Arc) {
            // start may be left out and is then 0, but an arc without sweep= is an error.
            e.startAngle = ToInt32(st.Real("start").value_or(0.0) * 360000.0, "start");
            auto sweep = st.Real("sweep");
            if (!sweep) Fail("arc needs sweep=");
            e.sweepAngle = ToInt32(*sweep * 360000.0, "sweep");
            // This is the one 32-bit value whose negation does not fit in 32 bits, so it is
            // refused although ToInt32 accepts it.
            if (e.sweepAngle == std::numeric_limits<std::int32_t>::min()) Fail("sweep out of range");
        }
    }

    void TextAttributes(class Statement& st, ElementSpec& e)
    {
        // originGiven separates a missing origin from one at 0,0. Text and TextNode require it
        // after this call, while Cell sets it itself and does not insist.
        if (auto o = st.Reals("origin", 2, 3)) {
            e.origin = Point(*o, "origin");
            e.originGiven = true;
        }
        if (auto v = st.Integer("font", 0, 255)) e.font = static_cast<int>(*v);
        if (auto v = st.Integer("just", 0, 255)) e.justification = static_cast<int>(*v);
        // Sizes are stored as size in UORs * 1000 / 6.
        const auto height = st.Real("height");
        const auto width = st.Real("width");
        if (height) e.heightMultiplier = ToInt32(*height * Scale() * 1000.0 / 6.0, "height");
        if (width || height)
            e.lengthMultiplier = ToInt32(width.value_or(*height) * Scale() * 1000.0 / 6.0, "width");
        // hm and lm give the stored multipliers directly, without scaling. They are read after
        // height and width and so win over them.
        if (auto v = st.Integer("hm", -2147483648LL, 2147483647LL))
            e.heightMultiplier = static_cast<std::int32_t>(*v);
        if (auto v = st.Integer("lm", -2147483648LL, 2147483647LL))
            e.lengthMultiplier = static_cast<std::int32_t>(*v);
        RotationAttributes(st, e);
    }

    void Text(class Statement& st, ElementSpec& e)
    {
        TextAttributes(st, e);
        if (!e.originGiven) Fail("text needs origin=");
        if (auto v = st.Integer("edf", 0, 255)) e.enterDataFields = static_cast<int>(*v);
        // An empty "" counts as the one string; several strings are an error and are not joined.
        if (st.strings().size() != 1) Fail("text needs one quoted string");
        e.characters = st.strings().front();
        // Measured in bytes after escapes are resolved, so \x41 counts as one.
        if (e.characters.size() > 255) Fail("a text holds at most 255 characters");
    }

    void ComponentCount(class Statement& st, ElementSpec& e)
    {
        // Optional. The number is stored as given and is not compared with the components that
        // follow in the block.
        if (auto v = st.Integer("components", 0, 65535)) e.componentCount = static_cast<int>(*v);
    }

    void TextNode(class Statement& st, ElementSpec& e)
    {
        TextAttributes(st, e);
        if (!e.originGiven) Fail("textnode needs origin=");
        if (auto v = st.Integer("node", 0, 65535)) e.nodeNumber = static_cast<int>(*v);
        if (auto v = st.Integer("maxlen", 0, 255)) e.maxLength = static_cast<int>(*v);
        if (auto v = st.Integer("maxused", 0, 255)) e.maxUsed = static_cast<int>(*v);
        if (auto v = st.Real("spacing")) e.lineSpacing = ToInt32(*v * Scale(), "spacing");
        ComponentCount(st, e);
    }

    void Cell(class Statement& st, ElementSpec& e)
    {
        if (const std::string* v = st.Value("name")) e.cellName = *v;
        if (e.cellName.size() > 6) Fail("a cell name has at most 6 characters");
        if (auto o = st.Reals("origin", 2, 3)) {
            e.origin = Point(*o, "origin");
            e.originGiven = true;
        }
        if (auto v = st.Integer("cellclass", 0, 65535)) e.cellClass = static_cast<int>(*v);
        ComponentCount(st, e);
    }

    void Solid(class Statement& st, ElementSpec& e)
    {
        // Depends on the header's 3D flag, which in a marker file comes from the enclosing marker.
        if (!Is3D()) Fail(st.keyword() + " exists in 3D files only");
        if (auto v = st.Integer("surftype", 0, 255)) e.surfaceType = static_cast<int>(*v);
        if (auto v = st.Integer("bounds", 1, 256)) e.boundaryElements = static_cast<int>(*v);
        ComponentCount(st, e);
    }

    void Generic(class Statement& st, ElementSpec& e)
    {
        // Each value is one 16-bit word; negative numbers are refused instead of wrapped. Leaving
        // data= out gives an element with no words.
        if (auto words = st.Integers("data"))
            for (long long w : *words)
                e.data.push_back(static_cast<std::uint16_t>(CheckRange(w, 0, 65535, "data")));
    }

    // ---- colour table entries --------------------------------------------
    void ColorEntry(class Statement& st)
    {
        // Looks at the innermost open block only. These statements edit that table in place and
        // leave last_ alone, so a link line after them still goes to the table.
        if (stack_.empty() || stack_.back()->kind != ElementKind::ColorTable)
            Fail(st.keyword() + " belongs inside a colortable block");
        const auto& p = st.positional();
        // background has no number in front, so its three colour values start at position 0
        // instead of 1. The bool doubles as that offset in the loop below.
        const bool indexed = st.keyword() != "background";
        if (p.size() != (indexed ? 4u : 3u))
            Fail(st.keyword() + (indexed ? " needs a number and red green blue" : " needs red green blue"));
        // Entry 0 is the background, so colour n lives in entry n + 1: colour 0 is entry 1, and
        // colour 255 wraps to entry 0 and shares it with background. The entry keyword takes the
        // table position itself, without the shift. If an entry is set twice, the last one stays.
        int entry = 0;
        if (st.keyword() == "color")
            entry = static_cast<int>((CheckRange(ParseInteger(p[0], "colour"), 0, 255, "colour") + 1) % 256);
        if (st.keyword() == "entry")
            entry = static_cast<int>(CheckRange(ParseInteger(p[0], "entry"), 0, 255, "entry"));
        auto& rgb = stack_.back()->colorEntries[entry];
        for (int i = 0; i < 3; ++i)
            rgb[i] = static_cast<std::uint8_t>(
                CheckRange(ParseInteger(p[indexed + i], "colour value"), 0, 255, "colour value"));
        st.CheckAllUsed();
    }

    // ---- linkages ---------------------------------------------------------
    void Link(class Statement& st)
    {
        // After an end, last_ is the block just closed, so a link there belongs to the whole block
        // and not to its last component. There is no target at the start of the description,
        // between a marker line and its element, or after a marker closes.
        if (!last_) Fail("link without an element before it");
        const auto& p = st.positional();
        std::vector<std::uint16_t> words;
        // Keeps the low 16 bits, which also turns negative numbers into two's complement: -1 gives
        // 0xFFFF.
        auto word = [](long long v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
        if (st.Flag("dmrs")) {
            // 0 can stand for a missing entity because the range check already refuses an explicit
            // 0.
            const long long entity = st.Integer("entity", 1, 65535).value_or(0);
            // The number is split with its low word first: 0x012345 becomes 0x2345 and then
            // 0x0001. The limit of 24 bits leaves the upper byte of the second word at zero.
            const long long mslink = st.Integer("mslink", 0, 0xFFFFFF).value_or(0);
            if (!entity) Fail("link dmrs needs entity= (1 to 65535)");
            words = {word(st.Flag("flag") ? 0x8000 : 0), word(entity), word(mslink), word(mslink >> 16)};
        } else if (st.Flag("oxa")) {
            const long long entity = st.Integer("entity", 0, 65535).value_or(0);
            const long long mslink = st.Integer("mslink", 0, 0xFFFFFFFFLL).value_or(0);
            const long long user = st.Integer("user", 0, 65535).value_or(0x5E62);
            // Those are the IDs the talven branch writes, so a database linkage with one of them
            // could not be told apart by its user ID.
            if (user >= 32 && user <= 40) Fail("user IDs 32 to 40 are TALVEN linkages");
            // Eight words: header, user ID, the database linkage mark 0x0F81,
            // entity, MSLINK low and high word, two spare words.
            words = {word(0x1007 | (st.Flag("flag") ? 0x8000 : 0)),
                     word(user),
                     0x0F81,
                     word(entity),
                     word(mslink),
                     word(mslink >> 16),
                     0,
                     0};
        } else if (st.Flag("talven")) {
            // The low byte of the first word is the number of words after it: 5 here for six
            // words, 7 in the eight-word linkages. Adding a word means changing both.
            const long long id = st.Integer("id", 32, 40).value_or(32);
            // The range spans signed and unsigned 32-bit numbers, so -1 and 0xFFFFFFFF give the
            // same two words. The two 16-bit values below work likewise.
            const long long number = st.Integer("number", -2147483648LL, 0xFFFFFFFFLL).value_or(0);
            const long long first = st.Integer("first", -32768, 65535).value_or(0);
            const long long second = st.Integer("second", -32768, 65535).value_or(0);
            words = {0x1005, word(id), word(number), word(number >> 16), word(first), word(second)};
        } else if (st.Flag("fill")) {
            // The colour goes into the fifth word, which starts at byte 8. The limit of 65535 fits
            // that word, so the upper half of the 32-bit value stays 0.
            const auto color = st.Integer("color", 0, 65535);
            if (!color) Fail("link fill needs color=");
            // User linkage 0x0041 of eight words; the fill colour is the 32-bit
            // little-endian value at byte 8.
            words = {0x1007, 0x0041, 0x0802, 0x0001, word(*color), 0, 0, 0};
        } else if (auto raw = st.Integers("words")) {
            // Raw words are stored exactly as listed, header included, with no check that the
            // first word agrees with the length.
            for (long long w : *raw) words.push_back(word(CheckRange(w, 0, 65535, "words")));
            if (words.empty()) Fail("link words= needs at least one word");
        } else {
            Fail("link needs dmrs, oxa, talven, fill or words=");
        }
        if (!p.empty()) Fail("link takes no points");
        st.CheckAllUsed();
        // Linkages add up in the order of their lines; a second link does not replace the first.
        last_->linkages.push_back(std::move(words));
    }

    // ---- marker records ---------------------------------------------------
    void Marker(class Statement& st)
    {
        RequireStarted();
        if (out_.kind != Description::Kind::MarkerFile) Fail("marker belongs in a markers description");
        // An element block still open is refused too, so a marker begins only with an empty stack.
        if (marker_ || !stack_.empty()) Fail("a marker block cannot be nested");
        elementsSeen_ = true;
        marker_ = std::make_unique<MarkerRecord>();
        markerLine_ = line;
        if (const std::string* v = st.Value("name")) marker_->name = *v;
        if (const std::string* v = st.Value("id")) marker_->id = *v;
        if (auto v = st.Integer("dimension", 0, 255)) marker_->dimension = static_cast<int>(*v);
        marker_->endWord = st.Flag("endword");
        // Must be set before any element of the marker is read, since the point and solid checks
        // depend on it. Only dimension 2 means 2D; other values count as 3D.
        out_.header.is3D = marker_->dimension != 2;
        if (auto r = st.Reals("range", 6, 6)) {
            std::array<std::int32_t, 6> range{};
            for (int i = 0; i < 6; ++i) range[i] = Coordinate((*r)[i], "range");
            marker_->range = range;
        }
        st.CheckAllUsed();
        markerHasElement_ = false;
        // Drops the target of the previous marker, so that a link placed before this marker's
        // element fails.
        last_ = nullptr;
    }

    void End(class Statement& st)
    {
        st.CheckAllUsed();
        if (!stack_.empty()) {
            // The block is taken off the stack before it is attached, because Attach treats the
            // top of the stack as the parent. In a cell holding a chain, the first end moves the
            // chain into the cell and the second moves the cell out.
            std::unique_ptr<ElementSpec> e = std::move(stack_.back());
            stack_.pop_back();
            openKeywords_.pop_back();
            if (e->kind == ElementKind::Line) Fail("internal: line on the block stack");
            last_ = Attach(std::move(e));
            return;
        }
        // Reached only with an empty stack, so end closes element blocks before the marker around
        // them. The record is moved out and marker_ reset, which allows the next marker to open.
        if (marker_) {
            if (!markerHasElement_) Fail("a marker needs one element");
            out_.markers.push_back(std::move(*marker_));
            marker_.reset();
            last_ = nullptr;
            return;
        }
        Fail("end without a block");
    }

    Description& out_;
    bool started_ = false;
    bool elementsSeen_ = false;
    bool masterCoordinates_ = false;
    // Open blocks, innermost last. openKeywords_ grows and shrinks with it and keeps the keyword
    // as written, since chain and cshape share one kind.
    std::vector<std::unique_ptr<ElementSpec>> stack_;
    std::vector<std::string> openKeywords_;
    // Target of link lines; it owns nothing. It points into the stack, an element vector or the
    // open marker, so it must be renewed or cleared whenever its element is moved.
    ElementSpec* last_ = nullptr;
    std::unique_ptr<MarkerRecord> marker_;
    bool markerHasElement_ = false;
    int markerLine_ = 0;
};

} // namespace

// Returns 0 on success and 1 on failure. A failure leaves out partly filled with what came before
// the bad line, and error is written only then. Exceptions other than ParseError pass through to
// the caller.
int ParseDescription(std::string_view text, Description& out, std::string& error)
{
    out = Description{};
    Parser parser(out);
    try {
        std::size_t from = 0;
        // The bound includes the end of the text, so an empty text still runs once and a text
        // ending in a newline yields one last empty line. Such lines have no tokens and are
        // skipped, but they are counted.
        while (from <= text.size()) {
            const std::size_t newline = text.find('\n', from);
            const std::string_view line = text.substr(
                from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
            ++parser.line;
            std::vector<Token> tokens = Tokenize(line);
            if (!tokens.empty()) parser.Statement(std::move(tokens));
            if (newline == std::string_view::npos) break;
            from = newline + 1;
        }
        // Kept inside the try so that a block left open is reported in the same form as other
        // errors.
        parser.Finish();
    } catch (const ParseError& e) {
        error = "line " + std::to_string(parser.line) + ": " + e.message;
        return 1;
    }
    return 0;
}

} // namespace dgnwrite
