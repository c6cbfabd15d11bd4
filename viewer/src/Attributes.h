// The attribute and picture-descriptor state of one picture, as CGM defines
// its defaults; the metafile defaults replace some of them, and every BEGIN
// PICTURE starts from the (replaced) defaults.
#pragma once

#include <array>
#include <map>

#include "viewer/Element.h"
#include "viewer/Geometry.h"

namespace viewer::detail {

struct Attributes {
    // Picture descriptor.
    Point extent0{0, 0}, extent1{32767, 32767};
    Colour background{false, 0, 1, 1, 1};
    double scaleMode = 0, metricFactor = 1;
    // Lines.
    int lineType = 1;
    double lineWidth = 1;
    bool lineWidthScaled = true;
    Colour lineColour{true, 1};
    // Markers.
    int markerType = 3;
    double markerSize = 1;
    bool markerSizeScaled = true;
    Colour markerColour{true, 1};
    // Filled areas and their edges.
    int interiorStyle = 0; // hollow
    Colour fillColour{true, 1};
    bool edgeVisible = false;
    int edgeType = 1;
    double edgeWidth = 1;
    bool edgeWidthScaled = true;
    Colour edgeColour{true, 1};
    // Text.
    int fontIndex = 1;
    double expansion = 1, spacing = 0;
    Colour textColour{true, 1};
    double charHeight = -1; // -1: 1/100 of the extent's larger side
    Point up{0, 1}, base{1, 0};
    int textPath = 0;
    int horizontal = 0, vertical = 0;
    double continuousHorizontal = 0, continuousVertical = 0;
    // Colour table entries set by COLOUR TABLE.
    std::map<int, Colour> colourTable;
};

} // namespace viewer::detail
