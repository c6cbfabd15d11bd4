// One CGM element as the reader hands it over, the same whatever the
// encoding: its class and id, and its parameters decoded into numbers,
// points, strings, colours and structured data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/Geometry.h"

namespace viewer {

// Class and id of ISO/IEC 8632-3 folded into one number.
constexpr int elementCode(int elementClass, int id)
{
    return elementClass * 128 + id;
}

// The elements the composition acts on.
namespace el {
constexpr int kBegMf = elementCode(0, 1), kEndMf = elementCode(0, 2), kBegPic = elementCode(0, 3),
              kBegPicBody = elementCode(0, 4), kEndPic = elementCode(0, 5), kBegAps = elementCode(0, 21),
              kBegApsBody = elementCode(0, 22), kEndAps = elementCode(0, 23);
constexpr int kMfVersion = elementCode(1, 1), kMfDesc = elementCode(1, 2), kVdcType = elementCode(1, 3),
              kIntegerPrec = elementCode(1, 4), kRealPrec = elementCode(1, 5), kIndexPrec = elementCode(1, 6),
              kColrPrec = elementCode(1, 7), kColrIndexPrec = elementCode(1, 8),
              kMaxColrIndex = elementCode(1, 9), kColrValueExt = elementCode(1, 10),
              kMfElemList = elementCode(1, 11), kMfDefaults = elementCode(1, 12),
              kFontList = elementCode(1, 13);
constexpr int kScaleMode = elementCode(2, 1), kColrMode = elementCode(2, 2),
              kLineWidthMode = elementCode(2, 3), kMarkerSizeMode = elementCode(2, 4),
              kEdgeWidthMode = elementCode(2, 5), kVdcExt = elementCode(2, 6), kBackColr = elementCode(2, 7);
constexpr int kVdcIntegerPrec = elementCode(3, 1), kVdcRealPrec = elementCode(3, 2),
              kTransparency = elementCode(3, 4), kClipRect = elementCode(3, 5), kClip = elementCode(3, 6);
constexpr int kLine = elementCode(4, 1), kDisjtLine = elementCode(4, 2), kMarker = elementCode(4, 3),
              kText = elementCode(4, 4), kRestrText = elementCode(4, 5), kApndText = elementCode(4, 6),
              kPolygon = elementCode(4, 7), kPolygonSet = elementCode(4, 8), kRect = elementCode(4, 11),
              kCircle = elementCode(4, 12), kArc3Pt = elementCode(4, 13), kArc3PtClose = elementCode(4, 14),
              kArcCtr = elementCode(4, 15), kArcCtrClose = elementCode(4, 16), kEllipse = elementCode(4, 17),
              kEllipArc = elementCode(4, 18), kEllipArcClose = elementCode(4, 19);
constexpr int kLineType = elementCode(5, 2), kLineWidth = elementCode(5, 3), kLineColr = elementCode(5, 4),
              kMarkerType = elementCode(5, 6), kMarkerSize = elementCode(5, 7),
              kMarkerColr = elementCode(5, 8), kTextFontIndex = elementCode(5, 10),
              kTextPrec = elementCode(5, 11), kCharExpan = elementCode(5, 12),
              kCharSpace = elementCode(5, 13), kTextColr = elementCode(5, 14),
              kCharHeight = elementCode(5, 15), kCharOri = elementCode(5, 16), kTextPath = elementCode(5, 17),
              kTextAlign = elementCode(5, 18), kIntStyle = elementCode(5, 22), kFillColr = elementCode(5, 23),
              kEdgeType = elementCode(5, 27), kEdgeWidth = elementCode(5, 28), kEdgeColr = elementCode(5, 29),
              kEdgeVis = elementCode(5, 30), kColrTable = elementCode(5, 34), kAsf = elementCode(5, 35);
constexpr int kApsAttr = elementCode(9, 1);
} // namespace el

// A colour parameter. Direct components are scaled by the metafile's colour
// value extent to 0..1.
struct Colour {
    bool indexed = false;
    int index = 0;
    double r = 0, g = 0, b = 0;
};

// One entry of a structured data record: its data type (ISO/IEC 8632
// numbering), and its values: numbers (three per direct colour), strings
// (types 13 and 14), or nested records (type 1).
struct RecordEntry {
    int type = 0;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<RecordEntry> nested;
};

// The parameters, by element:
//   BEGMF, BEGPIC, MFDESC: strings[0].       BEGAPS: strings id, type; numbers[0] inheritance.
//   FONTLIST: strings.                       VDCEXT, RECT, CLIPRECT: points[0], points[1].
//   LINE, DISJTLINE, MARKER, POLYGON: points. POLYGONSET: points, numbers (edge flag per point).
//   TEXT: points[0], numbers[0] final flag, strings[0].
//   RESTRTEXT: numbers extent dx, dy, final flag; points[0]; strings[0].   APNDTEXT: numbers[0], strings[0].
//   CIRCLE: points[0], numbers[0] radius.     ARC3PT(CLOSE): points[0..2] (numbers[0] close type).
//   ARCCTR(CLOSE): points[0]; numbers start dx, dy, end dx, dy, radius (close type).
//   ELLIPSE: points centre, first and second conjugate diameter end points.
//   ELLIPARC(CLOSE): those points; numbers start dx, dy, end dx, dy (close type).
//   width and size attributes: numbers[0], with scaledWidth telling a scale factor from a VDC.
//   colour attributes, BACKCOLR: colours[0].  COLRTABLE: numbers[0] first index; colours.
//   CHARORI: numbers up x, up y, base x, base y.   TEXTALIGN: numbers h, v, continuous h, v.
//   SCALEMODE: numbers mode, factor.          APSATTR: strings[0] attribute type; record.
//   other attributes and modes: numbers[0] (enumerated values as their position in the list).
struct Element {
    int elementClass = 0, id = 0;
    int code = 0;
    bool inDefaults = false;  // one of the metafile defaults
    bool scaledWidth = false; // width or size given as a scale factor
    bool known = true;        // false: parameters not decoded (an element the viewer does not use)
    std::uint64_t offset = 0; // binary: byte offset of its header; clear text: its line number
    std::vector<Point> points;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    std::vector<Colour> colours;
    std::vector<RecordEntry> record;

    void clear()
    {
        points.clear();
        numbers.clear();
        strings.clear();
        colours.clear();
        record.clear();
        inDefaults = scaledWidth = false;
        known = true;
    }
};

} // namespace viewer
