// The element's side of the symbology: its facts for the display rules'
// completion, and the size of symbols and text.
#include "elements/ElementTranslation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>

namespace elements {

namespace {

// The elements a fill linkage fills.
bool CarriesFill(int type)
{
    return type == DGNT_CELL_HEADER || type == DGNT_SHAPE || type == DGNT_COMPLEX_SHAPE_HEADER ||
           type == DGNT_ELLIPSE;
}

} // namespace

mdf::ElementFacts FactsOf(const DecodedElement& element)
{
    mdf::ElementFacts facts;
    facts.isText = element.type == DGNT_TEXT;
    facts.color = element.Color();
    facts.weight = element.Weight();
    facts.style = element.Style();
    facts.holeBit = element.IsHole();
    if (CarriesFill(element.type) && element.attributeIndex != 0 && element.linkageSize > 0) {
        if (const auto fill = FindFillColor(element.Linkages())) {
            facts.hasFillLinkage = true;
            facts.fillLinkageColor = *fill;
        }
    }
    if (facts.isText) {
        facts.text.assign(element.characters, element.characterCount);
        facts.heightMultiplier = element.heightMultiplier;
        facts.fontNumber = element.font;
        facts.rotationAngle = element.rotation;
    }
    return facts;
}

void CompleteFromElement(const TranslationSettings& settings, const DecodedElement& element,
                         mdf::DisplayAttributes& side, bool is3D, std::int32_t overlayFloor)
{
    CompleteFromElement(settings, FactsOf(element), side, is3D, overlayFloor);
}

void CompleteFromElement(const TranslationSettings& settings, const mdf::ElementFacts& facts,
                         mdf::DisplayAttributes& side, bool is3D, std::int32_t overlayFloor)
{
    const mdf::CompletionSettings completion{settings.colorTableFile, settings.firstDesignFile,
                                             settings.uorsPerMasterUnit};
    mdf::CompleteFromElement(completion, facts, side, is3D, overlayFloor);
}

namespace {

// The real a CHARSIZE text starts with, as sscanf's "%f" reads it (0 when it
// holds none). A plain decimal, the common case and the completion's own
// text, is read with from_chars, which rounds as strtof does; leading
// blanks, a '+', hexadecimal, "inf" and "nan" and values out of range go to
// sscanf itself.
float LeadingReal(const std::string& text)
{
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
    const bool hexadecimal = end - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (digits != end && (std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.') &&
        !hexadecimal) {
        float value = 0.0f;
        if (std::from_chars(begin, end, value).ec == std::errc()) return value;
    }
    float value = 0.0f;
    if (std::sscanf(begin, "%f", &value) != 1) value = 0.0f;
    return value;
}

} // namespace

double CharacterSize(const TranslationSettings& settings, const std::string& charSize)
{
    const float value = LeadingReal(charSize);
    if (charSize.find('%') != std::string::npos && settings.clip) {
        const double width = settings.clipRectangle[2] - settings.clipRectangle[0];
        const double height = settings.clipRectangle[3] - settings.clipRectangle[1];
        return value * (std::max(width, height) / settings.uorsPerMasterUnit) * 0.01;
    }
    return value;
}

} // namespace elements
