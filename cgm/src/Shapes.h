// One writer per parameter shape; the named element operations are thin
// entries over these.
#pragma once

#include <cstdint>

#include "ElementWrite.h"

namespace rtg {

// Enumerated-value lists of the element operations, each position mapped to
// its keyword.
struct EnumLists {
    EnumList vdcType, scaleMode, colorMode, widthMode, onOff, textPrecision, textPath, horizontal, vertical,
        interiorStyle, asfValue, finalFlag, inheritance;
};
const EnumLists& enumLists();

// True when `value` is a position of `list`.
inline bool inList(const EnumList& list, int value)
{
    return value >= 0 && value < list.count;
}

int writeNone(int row);
int writeString(int row, const char* text);
int writeInteger(int row, int64_t value);
int writeIndex(int row, int64_t value);
int writeColorIndex(int row, int64_t value);
int writeEnumerated(int row, const EnumList& list, int value);
// Writes the colour as CO; `alwaysDirect` writes the three components as CD
// whatever the record's flag.
int writeColor(int row, const RtgColor& color, bool alwaysDirect = false);
// A real when `widthMode` is scaled, else a VDC.
int writeWidth(int row, int widthMode, const RtgValue& width);
int writePointList(int row, const RtgPointList& points);
int writePoints(int row, const RtgPoint* const* points, int count);
int writeReal(int row, double value);
int writeVdc(int row, const RtgValue& value);

} // namespace rtg
