// The parameters of every element the viewer uses, decoded through the
// encoding-neutral ParameterSource, and the settings they make.
#include <cmath>

#include "Parameters.h"

namespace viewer::detail {
namespace {

// Gives 0 for a width that is not a whole 1 to 4 bytes, such as 12 bits, and callers take that 0
// as a failed element. 16 bits give 2. The comparison is made on the double, so a fraction or NaN
// also ends as 0 and is never cast.
int bytesOfBits(double bits)
{
    return (bits == 8 || bits == 16 || bits == 24 || bits == 32) ? static_cast<int>(bits) / 8 : 0;
}

// The real format of a binary REAL PRECISION triple, or -1.
int realFormatOf(double form, double whole, double fraction)
{
    // The returned numbers are codes stored in the decode state, so they must stay as they are.
    // The bit counts add up to the size of the number: 9 + 23 is a 32-bit float, with the sign
    // counted among the 9, and 16 + 16 is a 32-bit fixed-point value.
    if (form == 0 && whole == 9 && fraction == 23) return 2;
    if (form == 0 && whole == 12 && fraction == 52) return 3;
    if (form == 1 && whole == 16 && fraction == 16) return 0;
    if (form == 1 && whole == 32 && fraction == 32) return 1;
    return -1;
}

// The order of the names matters: the decoder tests the enumerated value against 1 for the second
// name, as with SCALED.
const std::initializer_list<const char*> kOnOff{"OFF", "ON"};
const std::initializer_list<const char*> kWidthMode{"ABS", "SCALED"};
const std::initializer_list<const char*> kFinal{"NOTFINAL", "FINAL"};
const std::initializer_list<const char*> kCloseType{"PIE", "CHORD"};

Colour direct(ParameterSource& in, const DecodeState& state)
{
    // All three components are read before any is scaled, so the source moves past the whole
    // colour whatever the values are.
    double c[3];
    for (double& component : c) component = in.colourComponent();
    Colour colour;
    const double max = state.defaultColourMax(in.binary());
    double* channels[3] = {&colour.r, &colour.g, &colour.b};
    for (int i = 0; i < 3; ++i) {
        const double low = state.colourExtentSet ? state.colourMin[i] : 0;
        const double high = state.colourExtentSet ? state.colourMax[i] : max;
        // Scales each channel over its own extent. With an extent of 50 to 250, 100 becomes 50 /
        // 200 = 0.25, and 300 becomes 1.25, which is then clamped to 1. An extent of no width
        // gives 0 instead of a division by zero.
        const double v = high != low ? (c[i] - low) / (high - low) : 0;
        *channels[i] = std::isfinite(v) ? std::fmin(1.0, std::fmax(0.0, v)) : 0;
    }
    return colour;
}

Colour colour(ParameterSource& in, const DecodeState& state)
{
    if (state.colourDirect) return direct(in, state);
    Colour c;
    c.indexed = true;
    const double index = in.colourIndex();
    // The range is tested before the cast, since casting a double that does not fit an int is
    // undefined. Negative, NaN and too large indexes (16777216 and up) all become index 0.
    c.index = (index >= 0 && index < 1 << 24) ? static_cast<int>(index) : 0;
    return c;
}

Point point(ParameterSource& in)
{
    // Each read moves the source on, so x has to be taken before y.
    const double x = in.vdc();
    return {x, in.vdc()};
}

void points(ParameterSource& in, Element& e)
{
    while (!in.atEnd() && !in.failed()) e.points.push_back(point(in));
}

} // namespace

double DecodeState::defaultColourMax(bool binary) const
{
    // Clear text has no component size in bytes, so its maximum comes from the colour precision
    // element. In binary, 1 byte gives 255 and 2 bytes give 65535; working in doubles keeps the
    // 4-byte case from overflowing an int.
    if (!binary) return clearTextColourMax;
    return std::ldexp(1.0, 8 * colourBytes) - 1;
}

// Fills `e` according to its code and updates `state` for the elements after it, so elements must
// be decoded in file order with the same state. `e.numbers` must arrive empty, because values are
// appended and the settings are taken from numbers[0]. A false result does not undo changes
// already made to `state`.
bool decodeElement(Element& e, ParameterSource& in, DecodeState& state)
{
    bool exact = true; // the element's parameters must be used up
    switch (e.code) {
    case el::kBegMf:
    case el::kBegPic:
    case el::kMfDesc:
        e.strings.push_back(in.string());
        break;
    case el::kBegAps:
        e.strings.push_back(in.string());
        e.strings.push_back(in.string());
        e.numbers.push_back(in.enumerated({"STLIST", "PIC"}));
        break;
    case el::kEndMf:
    case el::kBegPicBody:
    case el::kEndPic:
    case el::kBegApsBody:
    case el::kEndAps:
        break;
    case el::kMfVersion:
        e.numbers.push_back(in.integer());
        break;
    case el::kVdcType:
        e.numbers.push_back(in.enumerated({"INTEGER", "REAL"}));
        state.vdcReal = e.numbers[0] == 1;
        break;
    case el::kIntegerPrec:
    case el::kIndexPrec:
    case el::kVdcIntegerPrec:
        // Binary gives one bit count, which sets the size of later values. Clear text gives two
        // integers, which are kept in the element but change no setting.
        if (in.binary()) {
            e.numbers.push_back(in.integer());
            const int bytes = bytesOfBits(e.numbers[0]);
            if (bytes == 0) return false; // later values could not be read
            if (e.code == el::kIntegerPrec) state.integerBytes = bytes;
            if (e.code == el::kIndexPrec) state.indexBytes = bytes;
            if (e.code == el::kVdcIntegerPrec) state.vdcIntegerBytes = bytes;
        } else {
            e.numbers.push_back(in.integer());
            e.numbers.push_back(in.integer());
        }
        break;
    case el::kColrPrec:
    case el::kColrIndexPrec:
        // One integer in both encodings, with different meanings: in binary 8 means 8 bits, so 1
        // byte, while in clear text 255 is the greatest component value. A clear text maximum of 0
        // or less leaves the earlier one in force.
        e.numbers.push_back(in.integer());
        if (in.binary()) {
            const int bytes = bytesOfBits(e.numbers[0]);
            if (bytes == 0) return false;
            (e.code == el::kColrPrec ? state.colourBytes : state.colourIndexBytes) = bytes;
        } else if (e.code == el::kColrPrec && e.numbers[0] > 0) {
            state.clearTextColourMax = e.numbers[0];
        }
        break;
    case el::kRealPrec:
    case el::kVdcRealPrec:
        if (in.binary()) {
            // Initialisers in one declaration run from left to right, so the three reads keep file
            // order. The name list is empty because this branch is reached for binary only.
            const double form = in.enumerated({}), whole = in.integer(), fraction = in.integer();
            e.numbers = {form, whole, fraction};
            const int format = realFormatOf(form, whole, fraction);
            if (format < 0) return false;
            (e.code == el::kRealPrec ? state.realFormat : state.vdcRealFormat) = format;
        } else {
            const double low = in.real(), high = in.real(), digits = in.integer();
            e.numbers = {low, high, digits};
        }
        break;
    case el::kMaxColrIndex:
        e.numbers.push_back(in.colourIndex());
        break;
    case el::kColrValueExt:
        // The three minima come first, then the three maxima, not pairs. They go to the state
        // alone, where direct() uses them in place of the default maximum.
        for (int i = 0; i < 3; ++i) state.colourMin[i] = in.colourComponent();
        for (int i = 0; i < 3; ++i) state.colourMax[i] = in.colourComponent();
        state.colourExtentSet = true;
        break;
    case el::kFontList:
        while (!in.atEnd() && !in.failed()) e.strings.push_back(in.string());
        break;
    case el::kScaleMode: {
        const double mode = in.enumerated({"ABSTRACT", "METRIC"});
        e.numbers = {mode, in.scaleFactor()};
        break;
    }
    case el::kColrMode:
        e.numbers.push_back(in.enumerated({"INDEXED", "DIRECT"}));
        state.colourDirect = e.numbers[0] == 1;
        break;
    case el::kLineWidthMode:
    case el::kMarkerSizeMode:
    case el::kEdgeWidthMode: {
        e.numbers.push_back(in.enumerated(kWidthMode));
        const bool scaled = e.numbers[0] == 1;
        if (e.code == el::kLineWidthMode) state.lineWidthScaled = scaled;
        if (e.code == el::kMarkerSizeMode) state.markerSizeScaled = scaled;
        if (e.code == el::kEdgeWidthMode) state.edgeWidthScaled = scaled;
        break;
    }
    case el::kVdcExt:
    case el::kRect:
    case el::kClipRect:
        e.points.push_back(point(in));
        e.points.push_back(point(in));
        break;
    case el::kBackColr:
        // Always a direct colour, even while the colour mode is indexed.
        e.colours.push_back(direct(in, state));
        break;
    case el::kTransparency:
    case el::kClip:
    case el::kEdgeVis:
        e.numbers.push_back(in.enumerated(kOnOff));
        break;
    case el::kLine:
    case el::kDisjtLine:
    case el::kMarker:
    case el::kPolygon:
        points(in, e);
        break;
    case el::kPolygonSet:
        while (!in.atEnd() && !in.failed()) {
            // Each point is followed by its edge flag, so numbers[i] belongs to points[i].
            e.points.push_back(point(in));
            e.numbers.push_back(in.enumerated({"INVIS", "VIS", "CLOSEINVIS", "CLOSEVIS"}));
        }
        break;
    case el::kText:
        e.points.push_back(point(in));
        e.numbers.push_back(in.enumerated(kFinal));
        e.strings.push_back(in.string());
        break;
    case el::kRestrText: {
        // The box size comes before the position, and the final flag lands in numbers[2], not
        // numbers[0] as for the other text elements.
        const double dx = in.vdc(), dy = in.vdc();
        e.points.push_back(point(in));
        e.numbers = {dx, dy, in.enumerated(kFinal)};
        e.strings.push_back(in.string());
        break;
    }
    case el::kApndText:
        e.numbers.push_back(in.enumerated(kFinal));
        e.strings.push_back(in.string());
        break;
    case el::kCircle:
        e.points.push_back(point(in));
        e.numbers.push_back(in.vdc());
        break;
    case el::kArc3Pt:
    case el::kArc3PtClose:
        for (int i = 0; i < 3; ++i) e.points.push_back(point(in));
        if (e.code == el::kArc3PtClose) e.numbers.push_back(in.enumerated(kCloseType));
        break;
    case el::kArcCtr:
    case el::kArcCtrClose:
        e.points.push_back(point(in));
        // The start vector, the end vector and the radius, so the close type of the closed form is
        // numbers[5].
        for (int i = 0; i < 5; ++i) e.numbers.push_back(in.vdc());
        if (e.code == el::kArcCtrClose) e.numbers.push_back(in.enumerated(kCloseType));
        break;
    case el::kEllipse:
        for (int i = 0; i < 3; ++i) e.points.push_back(point(in));
        break;
    case el::kEllipArc:
    case el::kEllipArcClose:
        for (int i = 0; i < 3; ++i) e.points.push_back(point(in));
        // The start and end vectors; here the close type is numbers[4].
        for (int i = 0; i < 4; ++i) e.numbers.push_back(in.vdc());
        if (e.code == el::kEllipArcClose) e.numbers.push_back(in.enumerated(kCloseType));
        break;
    case el::kLineType:
    case el::kMarkerType:
    case el::kTextFontIndex:
    case el::kEdgeType:
        e.numbers.push_back(in.index());
        break;
    case el::kLineWidth:
    case el::kEdgeWidth:
    case el::kMarkerSize: {
        // The mode in force now decides how the value is read, and it is stored with the element,
        // so a later mode change does not alter this one.
        const bool scaled = e.code == el::kLineWidth   ? state.lineWidthScaled
                            : e.code == el::kEdgeWidth ? state.edgeWidthScaled
                                                       : state.markerSizeScaled;
        e.scaledWidth = scaled;
        e.numbers.push_back(scaled ? in.real() : in.vdc());
        break;
    }
    case el::kLineColr:
    case el::kMarkerColr:
    case el::kTextColr:
    case el::kFillColr:
    case el::kEdgeColr:
        e.colours.push_back(colour(in, state));
        break;
    case el::kTextPrec:
        e.numbers.push_back(in.enumerated({"STRING", "CHAR", "STROKE"}));
        break;
    case el::kCharExpan:
    case el::kCharSpace:
        e.numbers.push_back(in.real());
        break;
    case el::kCharHeight:
        e.numbers.push_back(in.vdc());
        break;
    case el::kCharOri:
        for (int i = 0; i < 4; ++i) e.numbers.push_back(in.vdc());
        break;
    case el::kTextPath:
        e.numbers.push_back(in.enumerated({"RIGHT", "LEFT", "UP", "DOWN"}));
        break;
    case el::kTextAlign: {
        const double h = in.enumerated({"NORMHORIZ", "LEFT", "CTR", "RIGHT", "CONTHORIZ"});
        const double v = in.enumerated({"NORMVERT", "TOP", "CAP", "HALF", "BASE", "BOTTOM", "CONTVERT"});
        const double ch = in.real();
        e.numbers = {h, v, ch, in.real()};
        break;
    }
    case el::kIntStyle:
        e.numbers.push_back(in.enumerated({"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"}));
        break;
    case el::kColrTable:
        // The starting index, then direct colours for the entries from there on: a start of 10
        // with three colours fills 10, 11 and 12.
        e.numbers.push_back(in.colourIndex());
        while (!in.atEnd() && !in.failed()) e.colours.push_back(direct(in, state));
        break;
    case el::kApsAttr:
        e.strings.push_back(in.string());
        in.record(e.record);
        break;
    default:
        // The parameters stay unread, so the check for leftovers must be off; an unknown element
        // is then marked and still succeeds.
        e.known = false;
        exact = false;
        break;
    }
    if (in.failed()) return false;
    // Leftover parameters make a known element fail, such as a circle with a fourth value after
    // its centre and radius.
    return !exact || in.atEnd();
}

} // namespace viewer::detail
