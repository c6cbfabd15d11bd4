// Symbology of one element side: paint specification overrides, the
// decision to draw a side as a font symbol, and the completion of the
// display rule's texts from the element itself.
//
// The element side comes from the element reader as the plain facts in
// ElementFacts; the run's settings as CompletionSettings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mdf/DisplayAttributes.h"
#include "mdf/ElementIdentity.h"
#include "mdf/PaintSpec.h"

namespace mdf {

// What the symbology needs to know of a decoded element.
struct ElementFacts {
    bool isText = false;         // a text element
    int color = 0;               // symbology byte 35
    int weight = 0;              // bits 3-7 of byte 34
    int style = 0;               // bits 0-2 of byte 34
    bool hasFillLinkage = false; // a fill linkage on a cell, shape, complex shape or ellipse
    int fillLinkageColor = 0;
    bool holeBit = false; // properties bit 15
    // Text elements (type 17).
    std::string text;
    double heightMultiplier = 0.0;
    int fontNumber = 0;
    std::int32_t rotationAngle = 0; // 1/360000 degree
};

// The run's settings that complete a side: views of texts the run keeps, so
// that one is built per element without copying them.
struct CompletionSettings {
    std::string_view colorTableFile; // -C, or the MDF's seed file
    std::string_view firstListPath;  // path of the first file-list entry
    std::int32_t uorsPerMaster = 0;
};

inline constexpr std::int32_t kSessionMarkerOverlayFloor = 100000000;

// The override of the first paint specification that fits the identity:
// kind 'F' to 'F' identities (keys against sid, gid and the linkage
// number), kind 'M' to 'M' identities (keys against attribute entity,
// feature MSLINK, attribute MSLINK); a key of -1 fits anything. The override
// has COLOR, STYLE, WEIGHT and FILLCOLOR from the record (empty when
// negative), CHARSIZE "0.0", all else empty. None for other identities.
std::optional<DisplayAttributes> FindPaintOverride(const PaintSpecTable& table,
                                                   const ElementIdentity& identity);

// True when the side is drawn as a font symbol: FONTCHAR, FONTMAP, FONT and
// CHARSIZE all given. A FONTCHAR without the rest is emptied (the side is
// drawn normally). On a symbol side the override's non-empty COLOR, WEIGHT,
// STYLE and FILLCOLOR replace the side's.
bool SplitSymbolSide(DisplayAttributes& side, const DisplayAttributes* paintOverride);

// The override's non-empty COLOR, WEIGHT, STYLE and FILLCOLOR replace the
// side's (the draw side after the split).
void ApplyPaintOverride(DisplayAttributes& side, const DisplayAttributes& paintOverride);

// Fills what the display rule left empty from the element: colour, weight
// and style; fill colour from a fill linkage (a hole is filled with "255");
// the colour table; the overlay floor (100000000 for session markers, else
// 0); and for text elements the symbol character, size, font and rotation.
void CompleteFromElement(const CompletionSettings& settings, const ElementFacts& element,
                         DisplayAttributes& side, bool is3d, std::int32_t overlayFloor);

} // namespace mdf
