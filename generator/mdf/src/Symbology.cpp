// Paint overrides, symbol sides and completion from the element.

#include "mdf/Symbology.h"

#include <cstdio>

namespace mdf {

namespace {

bool Fits(std::int32_t key, std::int32_t value)
{
    return key == -1 || key == value;
}

std::string NumberText(int value)
{
    return value < 0 ? std::string() : std::to_string(value);
}

// FONTMAP and COLORMAP count as not given when absent or empty.
bool Given(const std::optional<std::string>& reference)
{
    return reference && !reference->empty();
}

} // namespace

std::optional<DisplayAttributes> FindPaintOverride(const PaintSpecTable& table,
                                                   const ElementIdentity& identity)
{
    for (const PaintSpec& paint : table) {
        bool fits = false;
        if (paint.form == 'F' && identity.kind == kIdentityTalven) {
            fits = Fits(paint.key1, identity.sid) && Fits(paint.key2, identity.gid) &&
                   Fits(paint.key3, identity.linkageNumber);
        } else if (paint.form == 'M' && identity.kind == kIdentityOxa) {
            const auto entityKey = static_cast<std::int16_t>(paint.key1);
            fits = (entityKey == -1 || entityKey == identity.attributeEntity) &&
                   Fits(paint.key2, identity.featureMslink) && Fits(paint.key3, identity.attributeMslink);
        }
        if (!fits) continue;
        DisplayAttributes override;
        override.color = NumberText(paint.color);
        override.style = NumberText(paint.style);
        override.weight = NumberText(paint.weight);
        override.fillColor = NumberText(paint.fillColor);
        override.charSize = "0.0";
        return override;
    }
    return std::nullopt;
}

void ApplyPaintOverride(DisplayAttributes& side, const DisplayAttributes& paintOverride)
{
    if (!paintOverride.color.empty()) side.color = paintOverride.color;
    if (!paintOverride.weight.empty()) side.weight = paintOverride.weight;
    if (!paintOverride.style.empty()) side.style = paintOverride.style;
    if (!paintOverride.fillColor.empty()) side.fillColor = paintOverride.fillColor;
}

bool SplitSymbolSide(DisplayAttributes& side, const DisplayAttributes* paintOverride)
{
    if (side.fontChar.empty()) return false;
    if (!Given(side.fontMap) || side.font.empty() || side.charSize.empty()) {
        side.fontChar.clear();
        return false;
    }
    if (paintOverride != nullptr) ApplyPaintOverride(side, *paintOverride);
    return true;
}

void CompleteFromElement(const CompletionSettings& settings, const ElementFacts& element,
                         DisplayAttributes& side, bool is3d, std::int32_t overlayFloor)
{
    if (side.color.empty()) side.color = std::to_string(element.color);
    if (side.weight.empty()) side.weight = std::to_string(element.weight);
    if (side.style.empty()) side.style = std::to_string(element.style);

    if (element.hasFillLinkage) {
        if (element.holeBit) side.fillColor = "255";
        if (side.fillColor.empty()) side.fillColor = std::to_string(element.fillLinkageColor);
    }

    if (!Given(side.colorMap)) {
        const std::string_view path =
            !settings.colorTableFile.empty() ? settings.colorTableFile : settings.firstListPath;
        // Into the text the side may already hold: its storage is reused.
        if (side.colorMap)
            side.colorMap->assign(path);
        else
            side.colorMap.emplace(path);
    }

    if (side.overlayNumber < overlayFloor) side.overlayNumber = overlayFloor;

    const bool isText = element.isText;
    if (Given(side.fontMap)) {
        if (!side.fontChar.empty() && !side.charSize.empty()) return;
        if (!isText) return;
        if (side.fontChar.empty() && !element.text.empty()) side.fontChar = element.text.substr(0, 1);
    }
    if (!isText) return;

    if (side.charSize.empty()) {
        // Without UORs per master unit (none known yet) the height is taken
        // in design units.
        const double uors = settings.uorsPerMaster > 0 ? settings.uorsPerMaster : 1.0;
        const double height = element.heightMultiplier / uors * 0.006;
        std::string size(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%f", height)), '\0');
        std::snprintf(size.data(), size.size() + 1, "%f", height);
        side.charSize = size;
    }
    if (side.font.empty()) side.font = std::to_string(element.fontNumber);
    side.rotation = is3d ? 0.0f : static_cast<float>(element.rotationAngle * 2.7777778e-06);
}

} // namespace mdf
