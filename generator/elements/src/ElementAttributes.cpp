// Completing display attributes from the element, the font-symbol split and
// the size of symbols and text.
#include "elements/ElementTranslation.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace elements {

namespace {

constexpr double kDegreesPerAngleUnit = 2.7777778e-06;   // 1/360000 degree

bool CarriesFill(int type)
{
    return type == 2 || type == 6 || type == 14 || type == 15;
}

void TakeNonEmpty(std::string& into, const std::string& from)
{
    if (!from.empty())
        into = from;
}

}  // namespace

bool SplitSymbolSide(mdf::DisplayAttributes& side, const mdf::DisplayAttributes* paintOverride)
{
    if (side.fontChar.empty())
        return false;
    if (!side.fontMap || side.font.empty() || side.charSize.empty()) {
        side.fontChar.clear();
        return false;
    }
    if (paintOverride) {
        TakeNonEmpty(side.color, paintOverride->color);
        TakeNonEmpty(side.weight, paintOverride->weight);
        TakeNonEmpty(side.style, paintOverride->style);
        TakeNonEmpty(side.fillColor, paintOverride->fillColor);
    }
    return true;
}

void CompleteFromElement(const TranslationSettings& settings, const DecodedElement& element,
                         mdf::DisplayAttributes& side, bool is3D, std::int32_t overlayFloor)
{
    if (side.color.empty())
        side.color = std::to_string(element.Color());
    if (side.weight.empty())
        side.weight = std::to_string(element.Weight());
    if (side.style.empty())
        side.style = std::to_string(element.Style());

    if (CarriesFill(element.type) && element.attributeIndex != 0 && element.linkageSize > 0) {
        if (const auto fill = FindFillColor(element.Linkages())) {
            if (element.IsHole())
                side.fillColor = "255";
            if (side.fillColor.empty())
                side.fillColor = std::to_string(*fill);
        }
    }

    if (!side.colorMap)
        side.colorMap = !settings.colorTableFile.empty() ? settings.colorTableFile : settings.firstDesignFile;

    if (side.overlayNumber < overlayFloor)
        side.overlayNumber = overlayFloor;

    const bool isText = element.type == 17;
    if (side.fontMap) {
        if (!side.fontChar.empty() && !side.charSize.empty())
            return;
        if (!isText)
            return;
        if (side.fontChar.empty() && element.characterCount > 0)
            side.fontChar.assign(1, element.characters[0]);
    }
    if (!isText)
        return;
    if (side.charSize.empty()) {
        char size[64];
        std::snprintf(size, sizeof size, "%f",
                      element.heightMultiplier / double(settings.uorsPerMasterUnit) * 0.006);
        side.charSize = size;
    }
    if (side.font.empty())
        side.font = std::to_string(element.font);
    side.rotation = is3D ? 0.0f : static_cast<float>(element.rotation * kDegreesPerAngleUnit);
}

double CharacterSize(const TranslationSettings& settings, const std::string& charSize)
{
    float value = 0.0f;
    if (std::sscanf(charSize.c_str(), "%f", &value) != 1)
        value = 0.0f;
    if (charSize.find('%') != std::string::npos && settings.clip) {
        const double width = settings.clipRectangle[2] - settings.clipRectangle[0];
        const double height = settings.clipRectangle[3] - settings.clipRectangle[1];
        return value * (std::max(width, height) / settings.uorsPerMasterUnit) * 0.01;
    }
    return value;
}

}  // namespace elements
