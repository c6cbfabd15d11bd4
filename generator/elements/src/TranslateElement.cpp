// The translation of one selected element (and its components) into
// translation-list entries.
#include "InsertVTF.h"

#include "output/Plx.h"

#include <optional>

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

} // namespace

int TranslateElement(ElementStream& file, const TranslationSettings& settings,
                     const TranslationRequest& request)
{
    const RawElement& element = *request.element;
    const bool is3D = request.is3D;
    // The converters divide design units by this: the list keeps points that
    // are whole design units as such.
    PLXSetDesignUnits(settings.context, settings.uorsPerMasterUnit);
    const std::int32_t overlayFloor = request.overlayFloor;

    // Work on copies: the display rules themselves stay as they are.
    std::optional<mdf::DisplayAttributes> drawSide, hotSide;
    if (request.draw) drawSide = *request.draw;
    if (request.hotspot) hotSide = *request.hotspot;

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
            const TranslationSides symbolSides{settings, drawSymbol ? &*drawSide : nullptr,
                                               hotSymbol ? &*hotSide : nullptr, request.url};
            result = InsertVTF_symbol(symbolSides, decoded, drawSide ? &*drawSide : &*hotSide);
            if (result != 0) {
                finishGroup();
                return result;
            }
            if (drawSymbol) drawSide.reset();
            if (hotSymbol) hotSide.reset();
        }
        if (!drawSide && !hotSide) {
            finishGroup();
            return result;
        }
    } else {
        drawSide.emplace(); // drawn in the element's own symbology
    }

    if (drawSide && request.paintOverride) mdf::ApplyPaintOverride(*drawSide, *request.paintOverride);
    // Each component starts again from the attributes as they are now.
    std::optional<mdf::DisplayAttributes> keptDraw, keptHot;
    if (grouped) {
        keptDraw = drawSide;
        keptHot = hotSide;
    }

    RawElement component;
    const RawElement* current = &element;
    for (;;) {
        const DecodeStatus status = DecodeElement(*current, is3D, decoded);
        if (status != DecodeStatus::Ok) {
            ReportRefused(settings, status);
            result = kElementRefused;
        } else {
            if (drawSide) CompleteFromElement(settings, decoded, *drawSide, is3D, overlayFloor);
            if (hotSide) CompleteFromElement(settings, decoded, *hotSide, is3D, overlayFloor);
            const TranslationSides sides{settings, drawSide ? &*drawSide : nullptr,
                                         hotSide ? &*hotSide : nullptr, request.url};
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
        drawSide = keptDraw;
        hotSide = keptHot;
        current = &component;
    }
}

} // namespace elements
