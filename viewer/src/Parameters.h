// The parameter decoding shared by both encodings: what of the metafile's
// own settings decoding depends on, and one interface that hands out typed
// parameter values, implemented over binary bytes and over clear-text
// tokens. One element decoder (ElementDecoder.cpp) drives either, so both
// encodings give the same elements.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "viewer/Element.h"

namespace viewer::detail {

// The precisions and modes in force. Metafile descriptor settings hold for
// the rest of the file; picture descriptor and control settings go back to
// the metafile defaults at every BEGIN PICTURE.
struct DecodeState {
    int integerBytes = 2, indexBytes = 2, colourBytes = 1, colourIndexBytes = 1, vdcIntegerBytes = 2;
    int realFormat = 0, vdcRealFormat = 0; // 0 fixed 32, 1 fixed 64, 2 float 32, 3 float 64
    bool vdcReal = false;
    bool colourDirect = false;
    bool lineWidthScaled = true, edgeWidthScaled = true, markerSizeScaled = true;
    bool colourExtentSet = false;
    double colourMin[3] = {0, 0, 0}, colourMax[3] = {255, 255, 255};
    double clearTextColourMax = 255; // COLRPREC of the clear-text encoding

    // The highest colour component when no COLOUR VALUE EXTENT was given.
    double defaultColourMax(bool binary) const;
};

class ParameterSource {
public:
    virtual ~ParameterSource() = default;
    virtual bool binary() const = 0;
    virtual bool atEnd() const = 0;
    virtual bool failed() const = 0;

    virtual double integer() = 0; // I
    virtual double index() = 0;   // IX
    // E: binary, a 16-bit value; clear text, one of `keywords` (its position)
    // or a number.
    virtual double enumerated(std::initializer_list<const char*> keywords) = 0;
    virtual double real() = 0;        // R
    virtual double scaleFactor() = 0; // the R of SCALE MODE, a floating-point real in binary
    virtual double vdc() = 0;
    virtual double colourIndex() = 0;     // CI
    virtual double colourComponent() = 0; // CCO, not yet scaled
    virtual std::string string() = 0;     // S, SF
    // SDR: entries until the record (binary) or the element (clear text) ends.
    virtual void record(std::vector<RecordEntry>& into) = 0;
};

// A clear-text token: a quoted string, or a word (keyword or number).
struct Token {
    bool quoted = false;
    std::string text;
};

// Decodes the parameters of `element` (its class, id and code are set) from
// `source`, updating `state` with the settings the element makes. Returns
// false when the parameters are malformed (too few, too many, or values out
// of range); the element's fields are then undefined.
bool decodeElement(Element& element, ParameterSource& source, DecodeState& state);

} // namespace viewer::detail
