// The translation of one selected element (and its components) into
// translation-list entries.
#include "InsertVTF.h"

#include "output/Plx.h"

#include <memory>
#include <optional>
#include <utility>

namespace elements {

namespace {

void ReportRefused(const TranslationSettings& settings, DecodeStatus status)
{
    if (settings.errorText) *settings.errorText = DecodeStatusText(status);
    if (settings.report) settings.report->Line("Invalid element, not translated:", DecodeStatusText(status));
}

// True when the next element is a complex component (not deleted, not the
// end marker); the stream is left where it was.
bool NextIsComponent(ElementStream& file)
{
    const long at = file.Tell();
    std::uint8_t header[4];
    const bool component = file.Read(header, 4) == 4 &&
                           static_cast<std::int16_t>(header[0] | header[1] << 8) >= 0 && (header[0] & 0x80);
    file.Seek(at);
    return component;
}

// Reads the next element into `component` when it is a complex component;
// an over-long component is passed over and the one after it looked at.
bool ReadNextComponent(ElementStream& file, RawElement& component)
{
    while (NextIsComponent(file)) {
        const ReadStatus status = ReadElement(file, component);
        if (status == ReadStatus::Element) return true;
        if (status != ReadStatus::TooLong) return false;
    }
    return false;
}

// `to` becomes `from`. A COLORMAP that is not given is left an empty text
// (which counts as not given as well) when `to` has one, so that its
// storage takes the path the completion puts there.
void CopySide(mdf::DisplayAttributes& to, const mdf::DisplayAttributes& from)
{
    static_assert(sizeof(mdf::DisplayAttributes) ==
                      7 * sizeof(std::string) + 2 * sizeof(std::optional<std::string>) + 8,
                  "CopySide copies every field");
    to.color = from.color;
    to.weight = from.weight;
    to.style = from.style;
    to.fontMap = from.fontMap;
    to.font = from.font;
    to.fontChar = from.fontChar;
    to.charSize = from.charSize;
    to.fillColor = from.fillColor;
    if (from.colorMap && !from.colorMap->empty()) {
        if (to.colorMap)
            *to.colorMap = *from.colorMap;
        else
            to.colorMap = from.colorMap;
    } else if (to.colorMap) {
        to.colorMap->clear();
    }
    to.rotation = from.rotation;
    to.overlayNumber = from.overlayNumber;
}

// The copy of `rule` in `copy`, or null without a rule.
mdf::DisplayAttributes* SideOf(const mdf::DisplayAttributes* rule, mdf::DisplayAttributes& copy)
{
    if (!rule) return nullptr;
    CopySide(copy, *rule);
    return &copy;
}

} // namespace

int TranslateElement(ElementStream& file, const TranslationSettings& settings,
                     const TranslationRequest& request)
{
    if (!settings.scratch) {
        // A caller without the run's working copies: fresh ones for this element.
        TranslationScratch fresh;
        TranslationSettings withCopies = settings;
        withCopies.scratch = &fresh;
        return TranslateElement(file, withCopies, request);
    }
    const RawElement& element = *request.element;
    const bool is3D = request.is3D;
    // The converters divide design units by this: the list keeps points that
    // are whole design units as such.
    PLXSetDesignUnits(settings.context, settings.uorsPerMasterUnit);
    const std::int32_t overlayFloor = request.overlayFloor;

    // Work on copies: the display rules themselves stay as they are.
    TranslationScratch& copies = *settings.scratch;
    mdf::DisplayAttributes* drawSide = SideOf(request.draw, copies.draw);
    mdf::DisplayAttributes* hotSide = SideOf(request.hotspot, copies.hot);

    const bool complexHeader = IsComplexHeaderType(element.Type());
    const bool sessionMarker = request.identity && request.identity->kind == mdf::kIdentitySessionMarker;
    // Complex elements and session markers are groups: whatever ends the
    // translation must close the group and pass over the components.
    const bool grouped = complexHeader || sessionMarker;
    auto finishGroup = [&] {
        if (grouped) {
            SkipComponents(file);
            PLXEndGroup(settings.context);
        }
    };

    DecodedElement decoded;
    int result = 0;

    if (drawSide || hotSide) {
        const bool drawSymbol = drawSide && mdf::SplitSymbolSide(*drawSide, request.paintOverride);
        const bool hotSymbol = hotSide && mdf::SplitSymbolSide(*hotSide, nullptr);
        if (drawSymbol || hotSymbol) {
            const DecodeStatus status = DecodeElement(element, is3D, decoded);
            if (status != DecodeStatus::Ok) {
                ReportRefused(settings, status);
                finishGroup();
                return kElementRefused;
            }
            if (drawSymbol) CompleteFromElement(settings, decoded, *drawSide, is3D, overlayFloor);
            if (hotSymbol) CompleteFromElement(settings, decoded, *hotSide, is3D, overlayFloor);
            const TranslationSides symbolSides{settings, drawSymbol ? drawSide : nullptr,
                                               hotSymbol ? hotSide : nullptr, request.url};
            result = InsertVTF_symbol(symbolSides, decoded, drawSide ? drawSide : hotSide);
            if (result != 0) {
                finishGroup();
                return result;
            }
            if (drawSymbol) drawSide = nullptr;
            if (hotSymbol) hotSide = nullptr;
        }
        if (!drawSide && !hotSide) {
            finishGroup();
            return result;
        }
    } else {
        static const mdf::DisplayAttributes kOwnSymbology;
        drawSide = SideOf(&kOwnSymbology, copies.draw); // drawn in the element's own symbology
    }

    if (drawSide && request.paintOverride) mdf::ApplyPaintOverride(*drawSide, *request.paintOverride);
    // Each component starts again from the attributes as they are now (kept
    // only for groups).
    using Side = std::optional<mdf::DisplayAttributes>;
    struct KeptSides {
        Side draw, hot;
    };
    std::unique_ptr<KeptSides> kept;
    if (grouped)
        kept = std::make_unique<KeptSides>(
            KeptSides{drawSide ? Side(*drawSide) : Side(), hotSide ? Side(*hotSide) : Side()});

    RawElement component;
    const RawElement* current = &element;
    for (;;) {
        const DecodeStatus status = DecodeElement(*current, is3D, decoded);
        if (status != DecodeStatus::Ok) {
            ReportRefused(settings, status);
            result = kElementRefused;
        } else {
            if (drawSide && hotSide) {
                // One element's facts for both sides.
                const mdf::ElementFacts facts = FactsOf(decoded);
                CompleteFromElement(settings, facts, *drawSide, is3D, overlayFloor);
                CompleteFromElement(settings, facts, *hotSide, is3D, overlayFloor);
            } else if (drawSide) {
                CompleteFromElement(settings, decoded, *drawSide, is3D, overlayFloor);
            } else if (hotSide) {
                CompleteFromElement(settings, decoded, *hotSide, is3D, overlayFloor);
            }
            const TranslationSides sides{settings, drawSide, hotSide, request.url};
            bool ends = false;
            switch (decoded.type) {
            case DGNT_CELL_LIBRARY:
            case DGNT_3DSURFACE_HEADER:
            case DGNT_3DSOLID_HEADER:
            case DGNT_RASTER_REFERENCE:
                // Surfaces, solids and the like are not drawn, nor their components.
                SkipComponents(file);
                ends = true;
                break;
            case DGNT_LINE:
                result = InsertVTF_line(sides, decoded);
                break;
            case DGNT_LINE_STRING:
            case DGNT_CURVE:
            case DGNT_CONIC:
                result = InsertVTF_linestring(sides, decoded);
                break;
            case DGNT_SHAPE:
                result = InsertVTF_shape(sides, decoded);
                break;
            case DGNT_COMPLEX_SHAPE_HEADER:
                if ((drawSide && !drawSide->fillColor.empty()) || (hotSide && !hotSide->fillColor.empty())) {
                    result = InsertVTF_cplxshape(file, sides, decoded, is3D);
                    break;
                }
                PLXBeginGroup(settings.context);
                break;
            case DGNT_CELL_HEADER:
            case DGNT_TEXT_NODE:
            case DGNT_COMPLEX_CHAIN_HEADER:
                PLXBeginGroup(settings.context);
                break;
            case DGNT_ELLIPSE:
                result = InsertVTF_ellipse(sides, decoded, is3D);
                break;
            case DGNT_ARC:
                result = InsertVTF_arc(sides, decoded, is3D);
                break;
            case DGNT_TEXT:
                result = InsertVTF_text(sides, decoded);
                break;
            default:
                break;
            }
            if (ends) {
                if (grouped) PLXEndGroup(settings.context);
                return result;
            }
        }

        if (!grouped) return result;
        if (!ReadNextComponent(file, component)) {
            PLXEndGroup(settings.context);
            return result;
        }
        drawSide = kept->draw ? SideOf(&*kept->draw, copies.draw) : nullptr;
        hotSide = kept->hot ? SideOf(&*kept->hot, copies.hot) : nullptr;
        current = &component;
    }
}

} // namespace elements
