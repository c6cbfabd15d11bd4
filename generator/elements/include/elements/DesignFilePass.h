// The pass over one design file and over the session marker file: element
// identities from the linkages, the marker lists, the clip test, and the
// hand-over of every selected element to the element translation.
//
// The map definition's part (which display sets apply to a data source,
// which entries accept an element, paint specification overrides) comes in
// through PassHooks, so that this module depends on the map definition only
// through the display attributes and the element identity.
#pragma once

#include "elements/ElementTranslation.h"
#include "elements/MarkerFile.h"
#include "mdf/Selection.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace elements {

// One entry of the file list.
struct FileEntry {
    std::string sourceName;
    std::string path;
    std::int32_t column3 = -1;
    std::int32_t column4 = -1;
    std::int32_t column5 = -1;
};

// What the selection made for a data source tells about it.
struct SourceInfo {
    std::int16_t sourceType = mdf::kSourceUnknown;
    std::int32_t featureEntity = 0; // FENTITY of an OXADIRECT source
};

// The draw and hotspot attributes and the URL an accepting entry gave: the
// map definition's own match record.
using ElementMatch = mdf::ElementMatch;

struct PassHooks {
    // Selects the display-set entries of a data source for the window (x low,
    // y low, x high, y high in master units); none when the source is not in
    // the map definition. May rewrite the name as the map definition knows
    // it (upper-cased); the identities then carry that name.
    std::function<std::optional<SourceInfo>(std::string& sourceName, const double window[4])> select;
    // Releases the selection made by the last select.
    std::function<void()> release;
    // True when some selected entry accepts the element; fills `match`.
    std::function<bool(const mdf::ElementIdentity& identity, ElementMatch& match)> match;
    // The paint specification override for an identity, if any.
    std::function<std::optional<mdf::DisplayAttributes>(const mdf::ElementIdentity& identity)> paintOverride;
};

// The entity (-l) and feature (-L) marker lists; each file is created when
// its first line is written. The streams live in slots, the run's own when
// given (they then outlive this object and the run closes them), else this
// object's, closed by Close or the destructor.
class MarkerLists {
public:
    MarkerLists() = default;
    MarkerLists(std::string entityListPath, std::string featureListPath, std::FILE** entitySlot = nullptr,
                std::FILE** featureSlot = nullptr);
    ~MarkerLists();
    MarkerLists(const MarkerLists&) = delete;
    MarkerLists& operator=(const MarkerLists&) = delete;

    // 'M' identities to the entity list, 'F' identities to the feature list.
    void Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset);
    // Closes the streams this object owns.
    void Close();

private:
    std::string entityPath_, featurePath_;
    std::FILE* ownEntity_ = nullptr;
    std::FILE* ownFeature_ = nullptr;
    std::FILE** entity_ = &ownEntity_;
    std::FILE** feature_ = &ownFeature_;
};

// Receives an element report line: message, design file path, byte offset.
using ElementLineFn = std::function<void(std::string_view message, std::string_view path, long offset)>;

struct DesignFilePass {
    TranslationSettings& translation; // its UORs are set from the first control block when 0
    MarkerLists& markerLists;
    bool mapDefinitionLoaded = false;
    PassHooks hooks;
    ElementLineFn reportElement; // may be empty
};

// Fills the n-th candidate identity of the element and returns 0, or fills
// the final generic identity and returns -1 when there is no n-th candidate.
int BuildIdentity(const FileEntry& entry, const SourceInfo& source, const RawElement& element, int n,
                  mdf::ElementIdentity& identity);

// The element summary of the identity: type, colour, level, weight,
// line style and class from the element's header.
mdf::ElementSummary SummaryOf(const RawElement& element);

// True when the element's range overlaps the clip rectangle (UORs); edges
// touching count as overlapping.
bool RangeOverlapsClip(const std::int32_t range[6], const double clip[4]);

// Reads one design file of the file list and translates the elements the
// map definition selects. Returns 0, or 1 when the entry's data source is
// not in the map definition. A file that cannot be opened or is not a
// design file is reported and skipped (result 0). The entry's source name
// is left as the selection wrote it.
int ReadDesignFile(FileEntry& entry, DesignFilePass& pass);
inline int ReadDesignFile(FileEntry&& entry, DesignFilePass& pass)
{
    return ReadDesignFile(entry, pass);
}

// Selects and translates the elements of the session marker file. Returns 0.
int ReadSessionMarkers(std::FILE* markerFile, const std::string& markerPath, DesignFilePass& pass);

} // namespace elements
