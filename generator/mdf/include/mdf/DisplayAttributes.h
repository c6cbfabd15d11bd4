// DisplayAttributes: the symbology texts carried for one side (draw or
// hotspot) of an element, as display rules give them and the translation
// list resolves them. An empty text means "not given".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace mdf {

// Longest text each field holds (the fixed fields of the record less the
// terminator). Longer display-rule values are refused (see DisplayRule).
inline constexpr std::size_t kColorTextMax = 10;
inline constexpr std::size_t kWeightTextMax = 10;
inline constexpr std::size_t kStyleTextMax = 10;
inline constexpr std::size_t kFontTextMax = 49;
inline constexpr std::size_t kFontCharTextMax = 4;
inline constexpr std::size_t kCharSizeTextMax = 19;
inline constexpr std::size_t kFillColorTextMax = 12;

struct DisplayAttributes {
    std::string color;                   // COLOR: design colour number
    std::string weight;                  // WEIGHT: line weight number
    std::string style;                   // STYLE: design line style 0-7
    std::optional<std::string> fontMap;  // FONTMAP: font map or .RSC file, none when not given
    std::string font;                    // FONT: font key within the font map
    std::string fontChar;                // FONTCHAR: first character is the glyph code
    std::string charSize;                // CHARSIZE: real, or real followed by '%'
    std::string fillColor;               // FILLCOLOR: empty = not filled
    std::optional<std::string> colorMap; // COLORMAP: colour table file, none when not given
    float rotation = 0.0f;               // degrees, symbols and text
    std::int32_t overlayNumber = 0;      // serial number of the view that drew the element

    // All texts empty, references none, rotation 0, overlay number 0.
    void Clear() { *this = DisplayAttributes{}; }
};

} // namespace mdf
