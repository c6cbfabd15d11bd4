// Turning a selected design-file element into translation-list entries:
// lines, line strings and curves become polylines, shapes and filled complex
// shapes polygons, ellipses ellipses, arcs stroked polylines, text text or a
// font symbol, and an element whose display rule names a font character that
// symbol. Complex elements are translated component by component inside one
// entry group. Every coordinate reaches the inserters in master units.
#pragma once

#include "elements/DecodedElement.h"
#include "elements/ElementReader.h"
#include "elements/ElementStream.h"

#include "mdf/DisplayAttributes.h"
#include "mdf/ElementIdentity.h"
#include "mdf/Symbology.h"
#include "report/ReportLog.h"

#include <cstdint>
#include <string>

struct MapContext;
namespace resources {
class SymbolFontLists;
}

namespace elements {

// Overlay floor of the elements of the session marker file.
inline constexpr std::int32_t kSessionMarkerOverlayFloor = mdf::kSessionMarkerOverlayFloor;

// The sides a translation completes, copied from the display rules for each
// element. One pair kept by the run from element to element, so that copying
// a rule's texts reuses their storage: fresh copies were an allocation or two
// per element for the colour table's path alone (about 8 % of the whole map's
// instructions with the URL's, generator/bench/run.sh).
struct TranslationScratch {
    mdf::DisplayAttributes draw, hot;
};

// What the translation needs of the run: the run driver fills it from its
// run options before the design-file pass.
struct TranslationSettings {
    MapContext* context = nullptr;
    std::int32_t uorsPerMasterUnit = 1;
    bool clip = false;
    double clipRectangle[4] = {};                      // x low, y low, x high, y high (UORs)
    std::string colorTableFile;                        // -C, or the MDF's seed file
    std::string firstDesignFile;                       // path of the first file-list entry
    resources::SymbolFontLists* symbolFonts = nullptr; // the run's; none: no text is a symbol
    std::string* errorText = nullptr;                  // the run's error text (may be null)
    report::ReportLog* report = nullptr;               // the run's report log (may be null)
    TranslationScratch* scratch = nullptr;             // the run's; null: fresh copies per element
};

// Result of a translation refused by the element itself (bad counts).
inline constexpr int kElementRefused = 2;

// One element to translate and what the selection made of it. The records
// pointed to are not changed and must outlive the call.
struct TranslationRequest {
    const RawElement* element = nullptr;
    // The attributes chosen for the element; either may be null, both null
    // draws the element in its own symbology.
    const mdf::DisplayAttributes* draw = nullptr;
    const mdf::DisplayAttributes* hotspot = nullptr;
    // The paint specification override found for the identity, if any.
    const mdf::DisplayAttributes* paintOverride = nullptr;
    const mdf::ElementIdentity* identity = nullptr; // null: an empty identity
    const char* url = nullptr;                      // the hotspot URL, if any
    bool is3D = false;
    std::int32_t overlayFloor = 0; // kSessionMarkerOverlayFloor for session markers
};

// Translates the request's element, read from `file`, which is left after
// the element and, for complex elements, after its last component. Returns
// 0 or the result of the last failed insertion; each failure is also
// reported with its message and the context's text.
int TranslateElement(ElementStream& file, const TranslationSettings& settings,
                     const TranslationRequest& request);

// Completes a side's attributes from the decoded element (mdf's
// CompleteFromElement over the element's facts and the run's settings).
void CompleteFromElement(const TranslationSettings& settings, const DecodedElement& element,
                         mdf::DisplayAttributes& side, bool is3D, std::int32_t overlayFloor);
// The same from facts already taken from the element: both sides of one
// element are completed from the same facts.
void CompleteFromElement(const TranslationSettings& settings, const mdf::ElementFacts& facts,
                         mdf::DisplayAttributes& side, bool is3D, std::int32_t overlayFloor);

// The facts of a decoded element that its symbology is completed from.
mdf::ElementFacts FactsOf(const DecodedElement& element);

// Size of symbols and text from CHARSIZE: the real it starts with (0 when it
// holds no number), or with '%' and a clip rectangle that percentage of the
// clip window's larger side in master units.
double CharacterSize(const TranslationSettings& settings, const std::string& charSize);

} // namespace elements
