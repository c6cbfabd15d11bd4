// Thresholds, display sets in force, element matching and hotspot URLs.

#include "mdf/Selection.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <iterator>

#include "common/IniFile.h"
#include "mdf/FeatureSpec.h"
#include "mdf/MapDefinition.h"

namespace mdf {

bool ThresholdActive(const Threshold& threshold, WindowCorner low, WindowCorner high)
{
    const double width = std::max(high.x - low.x, high.y - low.y);
    const double minimum = threshold.MinWidth();
    const double maximum = threshold.MaxWidth();
    return (minimum < 0 || minimum <= width) && (maximum < 0 || maximum > width);
}

std::unique_ptr<SourceSelection> SelectForSource(MapDefinition& map, std::string& sourceName,
                                                 WindowCorner low, WindowCorner high)
{
    sourceName = common::UpperAscii(sourceName);
    const auto* source = dynamic_cast<const DataSource*>(map.DataSources().Find(sourceName));
    if (source == nullptr) {
        map.Log().LogText(report::LogLevel::Error, "Specified Data Source not found", sourceName);
        return nullptr;
    }

    auto selection = std::make_unique<SourceSelection>();
    selection->source = source;
    selection->sourceType = source->Type();
    if (selection->sourceType == kSourceOxaDirect)
        selection->fentity = FieldToInt(source->FentityText().value_or(""));

    map.DisplaySets().Definitions().ForEach([&](const std::string&, Definition* definition) {
        const auto* set = static_cast<const DisplaySet*>(definition);
        if (set->GetThreshold() == nullptr || !ThresholdActive(*set->GetThreshold(), low, high)) return;
        for (const ViewEntry& entry : set->Entries()) {
            const FeatureSet* featureSet = entry.view ? entry.view->GetFeatureSet() : nullptr;
            if (featureSet != nullptr && featureSet->ConnectTarget() == source)
                selection->entries.push_back(entry);
        }
    });
    return selection;
}

void ReleaseSelection(MapDefinition&, std::unique_ptr<SourceSelection> selection)
{
    selection.reset();
}

bool FeatureSetMatches(const FeatureSet& featureSet, const ElementIdentity& identity)
{
    if (const IntListValue* classes = featureSet.Classes(); classes && !classes->Values().empty()) {
        const auto& values = classes->Values();
        if (std::find(values.begin(), values.end(), identity.segment) == values.end()) return false;
    }
    const FeatureSpecValue* features = featureSet.Features();
    return features == nullptr || features->Matches(identity);
}

namespace {

constexpr std::size_t kUrlBuffer = kUrlMax + 1; // 500

char UpperAsciiChar(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperAsciiChar(x) == UpperAsciiChar(y); });
}

// Finds the placeholder without regard to (ASCII) case, comparing the URL
// where it lies: upper-casing a copy of it for every placeholder of every
// element was a noticeable part of a whole run. Every placeholder starts
// with '%', which has no case, so a plain search finds the candidates.
std::size_t FindPlaceholder(std::string_view url, std::string_view placeholder)
{
    assert(!placeholder.empty() && placeholder.front() == '%');
    for (std::size_t at = url.find('%'); at != std::string_view::npos; at = url.find('%', at + 1)) {
        if (url.size() - at < placeholder.size()) break;
        // Templates mostly spell a placeholder as it is given: a plain
        // comparison settles those before the case-blind one.
        const std::string_view candidate = url.substr(at, placeholder.size());
        if (candidate == placeholder || SameIgnoringCase(candidate, placeholder)) return at;
    }
    return std::string_view::npos;
}

// Where the placeholder may be replaced: npos when the URL is already too
// long or the placeholder does not occur.
std::size_t SubstitutionPoint(const std::string& url, std::string_view placeholder)
{
    if (url.size() >= kUrlBuffer) return std::string_view::npos;
    return FindPlaceholder(url, placeholder);
}

// Replaces the placeholder found at `at` (npos: none), unless the URL would
// become too long.
void ReplaceAt(std::string& url, std::size_t at, std::string_view placeholder, std::string_view value)
{
    if (at == std::string_view::npos || url.size() - placeholder.size() + value.size() >= kUrlBuffer) return;
    url.replace(at, placeholder.size(), value);
}

// Replaces the first occurrence of the placeholder, unless the URL is
// already too long or would become so.
void Substitute(std::string& url, std::string_view placeholder, std::string_view value)
{
    ReplaceAt(url, SubstitutionPoint(url, placeholder), placeholder, value);
}

// The same with a number written in decimal, formatted only when the
// placeholder is there.
void Substitute(std::string& url, std::string_view placeholder, long number)
{
    const std::size_t at = SubstitutionPoint(url, placeholder);
    if (at == std::string_view::npos) return;
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    ReplaceAt(url, at, placeholder, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

// The view's display rule, or the map's default attributes, cleared, for a
// view without one.
DisplayAttributes* RuleOrDefaults(DisplayAttributes* rule, DisplayAttributes& defaults)
{
    if (rule != nullptr) return rule;
    defaults.Clear();
    return &defaults;
}

} // namespace

namespace {

// The source name substituted for %source%, or null when the source type
// substitutes none.
const std::string* SourceOf(const ElementIdentity& identity)
{
    static const std::string kMarkers(kSessionMarkerSource);
    switch (identity.sourceType) {
    case kSourceOxaDirect:
    case kSourceTalvenDirect:
        return &identity.sourceName;
    case kSourceSessionMarkers:
        return &kMarkers;
    default:
        return nullptr;
    }
}

// The template with the site, the session and the source substituted, in
// that order, as the whole URL is made: the same for every element of a
// source, so it is made once and kept with the view until one of them
// changes.
const std::string& UrlStem(FeatureView::UrlStem& stem, const std::string& click,
                           const ElementIdentity& identity, const MapDefinition& map)
{
    const std::string* source = SourceOf(identity);
    const std::string& sourceText = source ? *source : click; // any text: not substituted
    if (stem.made && stem.sourceType == identity.sourceType && stem.click == click &&
        stem.site == map.SiteAddress() && stem.session == map.SessionName() &&
        (!source || stem.source == sourceText))
        return stem.text;
    stem.made = false;
    stem.text = click;
    Substitute(stem.text, "%site_ip%", map.SiteAddress());
    Substitute(stem.text, "%session%", map.SessionName());
    if (source) Substitute(stem.text, "%source%", *source);
    stem.click = click;
    stem.site = map.SiteAddress();
    stem.session = map.SessionName();
    stem.source = source ? *source : std::string();
    stem.sourceType = identity.sourceType;
    stem.made = true;
    return stem.text;
}

} // namespace

std::string BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity,
                            const MapDefinition& map)
{
    std::string url;
    BuildHotspotURL(view, identity, map, url);
    return url;
}

void BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity, const MapDefinition& map,
                     std::string& url)
{
    BuildHotspotURL(view, identity, map, url, view.HotspotUrlStem());
}

void BuildHotspotURL(const FeatureView& view, const ElementIdentity& identity, const MapDefinition& map,
                     std::string& url, FeatureView::UrlStem& stem)
{
    url.clear();
    const std::optional<std::string>& click = view.ClickTemplate();
    if (!click || click->size() >= kUrlBuffer) return;
    url.assign(UrlStem(stem, *click, identity, map));
    switch (identity.sourceType) {
    case kSourceOxaDirect:
        Substitute(url, "%entity%", identity.attributeEntity);
        Substitute(url, "%mslink%", identity.attributeMslink);
        break;
    case kSourceTalvenDirect:
        Substitute(url, "%sid%", identity.sid);
        Substitute(url, "%gid%", identity.gid);
        Substitute(url, "%ufid%", identity.linkageNumber);
        Substitute(url, "%fnum%", identity.firstShort);
        break;
    case kSourceSessionMarkers:
        Substitute(url, "%MARKER%", identity.markerName);
        Substitute(url, "%ID%", identity.markerId);
        break;
    default:
        break;
    }
}

bool MatchElement(MapDefinition& map, const SourceSelection* selection, const ElementIdentity& identity,
                  ElementMatch& match, RuleCopies* copies)
{
    match.draw = nullptr;
    match.hotspot = nullptr;
    match.url.clear();
    if (selection == nullptr || selection->entries.empty()) return false;
    bool matched = false;
    for (std::size_t k = 0; k < selection->entries.size(); ++k) {
        const ViewEntry& entry = selection->entries[k];
        const FeatureView& view = *entry.view;
        if (view.GetFeatureSet() == nullptr || !FeatureSetMatches(*view.GetFeatureSet(), identity)) continue;
        DisplayAttributes* rule = view.GetDisplayRule() ? &view.GetDisplayRule()->Attributes() : nullptr;
        auto side = [&](DisplayAttributes& defaults) {
            return copies ? copies->Use(k, rule == nullptr, entry.role == ViewRole::Display)
                          : RuleOrDefaults(rule, defaults);
        };
        switch (entry.role) {
        case ViewRole::Display:
            match.draw = side(map.DefaultDrawAttributes());
            match.draw->overlayNumber = view.Serial();
            break;
        case ViewRole::Markers:
            match.draw = side(map.DefaultDrawAttributes());
            break;
        case ViewRole::Hotspot:
            match.hotspot = side(map.DefaultHotspotAttributes());
            if (copies)
                BuildHotspotURL(view, identity, map, match.url, copies->stems_[k]);
            else
                BuildHotspotURL(view, identity, map, match.url);
            break;
        }
        matched = true;
    }
    return matched;
}

RuleCopies::RuleCopies(MapDefinition& map, const SourceSelection& selection)
{
    // Entries with the same record share one copy, as they share the record.
    for (const ViewEntry& entry : selection.entries) {
        const FeatureView& view = *entry.view;
        DisplayAttributes* record = view.GetDisplayRule()             ? &view.GetDisplayRule()->Attributes()
                                    : entry.role == ViewRole::Hotspot ? &map.DefaultHotspotAttributes()
                                                                      : &map.DefaultDrawAttributes();
        std::size_t i = 0;
        while (i < copies_.size() && copies_[i].record != record) ++i;
        if (i == copies_.size()) copies_.push_back({record, *record});
        ofEntry_.push_back(i);
    }
    stems_.resize(selection.entries.size());
}

bool RuleCopies::Usable(const SourceSelection& selection)
{
    for (const ViewEntry& entry : selection.entries)
        if (entry.role == ViewRole::Markers) return false;
    return true;
}

DisplayAttributes* RuleCopies::Use(std::size_t entry, bool defaults, bool display)
{
    Copy& copy = copies_[ofEntry_[entry]];
    if (defaults) copy.attributes.Clear();
    // A display view sets the overlay number right after; a hotspot view
    // leaves a rule as it is.
    copy.changed = copy.changed || defaults || display;
    return &copy.attributes;
}

void RuleCopies::Commit()
{
    for (Copy& copy : copies_)
        if (copy.changed) *copy.record = copy.attributes;
}

} // namespace mdf
