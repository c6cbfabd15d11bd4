// Thresholds and display sets in force: which feature views apply to the
// elements of one data source for the requested map window, and, per
// element, which of them accept it and what symbology and hotspot URL they
// give it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mdf/Definition.h"
#include "mdf/DisplayAttributes.h"
#include "mdf/ElementIdentity.h"
#include "mdf/FieldValue.h"

namespace mdf {

class MapDefinition;

// A corner of the map window, master units.
struct WindowCorner {
    double x = 0.0;
    double y = 0.0;
};

// Longest hotspot URL (the 500-character buffer less its terminator).
inline constexpr std::size_t kUrlMax = 499;

// What SelectForSource found for one data source; owned by the design-file
// pass for the time of one file.
struct SourceSelection {
    std::int16_t sourceType = kSourceUnknown;
    std::vector<ViewEntry> entries;
    std::int32_t fentity = 0; // OXADIRECT sources only
    const DataSource* source = nullptr;
};

// Width = the larger of the window's width and height. In force when
// (minimum < 0 or minimum <= width) and (maximum < 0 or maximum > width).
bool ThresholdActive(const Threshold& threshold, WindowCorner low, WindowCorner high);

// The view entries of the display sets in force whose feature set is
// connected to the named source, in the display-set map's order. The name
// is upper-cased in place (so the file-list entry, and with it the marker
// lists and URLs, show it in capitals). nullptr (with an ERROR "Specified
// Data Source not found" line) when the source is not a DATASOURCE of the
// map; a data source that is only named by a feature set (such as
// PLX_SESSION_MARKERS) counts as one.
std::unique_ptr<SourceSelection> SelectForSource(MapDefinition& map, std::string& sourceName,
                                                 WindowCorner low, WindowCorner high);

// Frees the selection.
void ReleaseSelection(MapDefinition& map, std::unique_ptr<SourceSelection> selection);

// True when the class list (if any) holds the identity's segment and the
// FEATURES value accepts the identity.
bool FeatureSetMatches(const FeatureSet& featureSet, const ElementIdentity& identity);

// The view's CLICK template with its placeholders filled for the identity;
// empty when the view has none or it is 500 characters or longer.
std::string BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity,
                            const MapDefinition& map);
// The same into `url`, whose storage is reused.
void BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity, const MapDefinition& map,
                     std::string& url);
// The same with a memo of the caller's instead of the view's own (a thread
// matching beside others).
void BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity, const MapDefinition& map,
                     std::string& url, FeatureView::UrlStem& stem);

// What MatchElement hands back: references to the attribute records (owned
// by the display rules or the map definition), and the URL.
struct ElementMatch {
    DisplayAttributes* draw = nullptr;
    DisplayAttributes* hotspot = nullptr;
    std::string url;
};

class RuleCopies;

// Runs the identity through the selection's entries; later matching
// entries overwrite earlier ones. False when no entry accepted the element.
// `match` is set afresh; its URL's storage is reused. Matching leaves its
// mark on the rules it hands back (a display view's overlay number, a
// view without a rule clears the map's defaults); with `copies` it works on
// those instead, and the map definition is only read.
bool MatchElement(MapDefinition& map, const SourceSelection* selection, const ElementIdentity& identity,
                  ElementMatch& match, RuleCopies* copies = nullptr);

// One thread's copies of the attribute records a selection's entries match
// with, and of the views' URL memos, so that several threads can match
// elements of one file at once. A
// copy behaves as its record would, except that it starts from the record
// as it was when the copies were made; Commit() then leaves on the records
// what matching the same elements through them would have left.
class RuleCopies {
public:
    RuleCopies(MapDefinition& map, const SourceSelection& selection);

    // Whether copies match as the records do: not with a marker view, whose
    // overlay number is the one the last display view matching the same
    // rule left.
    static bool Usable(const SourceSelection& selection);

    // Writes the copies that matching changed back to their records.
    void Commit();

private:
    friend bool MatchElement(MapDefinition&, const SourceSelection*, const ElementIdentity&, ElementMatch&,
                             RuleCopies*);
    struct Copy {
        DisplayAttributes* record;
        DisplayAttributes attributes;
        bool changed = false;
    };
    DisplayAttributes* Use(std::size_t entry, bool defaults, bool display);
    std::vector<Copy> copies_;
    std::vector<std::size_t> ofEntry_;        // the copy of each selection entry
    std::vector<FeatureView::UrlStem> stems_; // each entry's URL memo
};

} // namespace mdf
