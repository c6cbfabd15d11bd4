// The element converters: one per drawn element kind, each converting the
// decoded element's geometry to master units and calling its inserter.
#pragma once

#include "elements/ElementTranslation.h"

namespace elements {

// The two sides of one translation: null when a side is not drawn.
struct TranslationSides {
    const TranslationSettings& settings;
    mdf::DisplayAttributes* draw;
    mdf::DisplayAttributes* hotspot;
    const char* url;
};

int InsertVTF_line(const TranslationSides& sides, const DecodedElement& element);
int InsertVTF_linestring(const TranslationSides& sides, const DecodedElement& element);
int InsertVTF_shape(const TranslationSides& sides, const DecodedElement& element);
int InsertVTF_cplxshape(ElementStream& file, const TranslationSides& sides, const DecodedElement& header,
                        bool is3D);
int InsertVTF_ellipse(const TranslationSides& sides, const DecodedElement& element, bool is3D);
int InsertVTF_arc(const TranslationSides& sides, const DecodedElement& element, bool is3D);
int InsertVTF_text(const TranslationSides& sides, const DecodedElement& element);

// Draws the element as a font symbol on the sides given (the others null):
// at the centre of its range, or with AtOrigin at the text origin.
// `overlaySide` gives the overlay number (the draw attributes, else the
// hotspot attributes).
int InsertVTF_symbol(const TranslationSides& symbolSides, const DecodedElement& element,
                     const mdf::DisplayAttributes* overlaySide);
int InsertVTF_symbolAtOrigin(const TranslationSides& symbolSides, const DecodedElement& element,
                             const mdf::DisplayAttributes* overlaySide);

// Arc geometry of a decoded arc element.
ArcGeometry ArcOf(const DecodedElement& element);

} // namespace elements
