// One design file's pass over its elements: reading, passing over what lies
// outside the clip rectangle, selecting through the map definition and
// handing each selected element to the element translation. Used by the
// design-file pass on the run's own list and, for a run of a large file's
// elements, by the threads of the parallel pass (ParallelPass.h).
#pragma once

#include <cstdint>
#include <string>

#include "driver/FileList.h"
#include "driver/RunOptions.h"
#include "elements/ElementReader.h"
#include "elements/ElementStream.h"
#include "elements/ElementTranslation.h"
#include "mdf/Selection.h"
#include "report/ReportLog.h"

namespace driver {

// What the element translation needs of the run.
elements::TranslationSettings TranslationSettingsOf(RunOptions& options);

// The clip rectangle as bounds an element's integer range is compared with:
// a range value r satisfies r >= low exactly when r >= ceil(low), and
// r <= high exactly when r <= floor(high).
struct ClipBounds {
    std::int64_t xLow, yLow, xHigh, yHigh;
    bool none; // a bound that is not a number: nothing overlaps

    explicit ClipBounds(const ClipRectangle& clip);
    bool Overlaps(std::int64_t xlow, std::int64_t ylow, std::int64_t xhigh, std::int64_t yhigh) const
    {
        return !none && xhigh >= xLow && yhigh >= yLow && xlow <= xHigh && ylow <= yHigh;
    }
};

// With a clip rectangle, most elements of a large file lie outside it: they
// are looked at where they lie in the stream's buffer and passed over
// there, without being copied. True when elements at the position were
// passed over (a complex header outside the rectangle with its
// components); false when the element there is to be read as usual.
bool PassedOverOutsideClip(elements::ElementStream& file, const ClipBounds& clip);

// Whether the first colour resolved would read the entry's design file for
// its colour table (no COLORMAP, no -C, no seed file in the map definition,
// and the table not loaded yet): a reader of that file may search for it on
// its way (resources::ColorTableSearch).
bool ColorTableIsInFile(const FileListEntry& entry, RunOptions& options);

// The request for an element with what the match gave it.
elements::TranslationRequest Request(const elements::RawElement& element, const mdf::ElementMatch& match,
                                     const mdf::ElementIdentity& identity, bool is3D);

// The element, read from `file`, into the translation list. A failure is
// reported with the path and the byte offset given.
void Translate(report::ReportLog& report, const elements::TranslationSettings& settings,
               elements::ElementStream& file, const elements::TranslationRequest& request,
               const std::string& path, long offset);

// Told where each element starts before it is read (the parallel pass uses
// it to take an element back out of its segment).
class ElementWatch {
public:
    virtual ~ElementWatch() = default;
    virtual void Starting(long offset) = 0;
};

struct FilePass {
    RunOptions& options;
    const elements::TranslationSettings& settings;
    const FileListEntry& entry;
    const mdf::SourceSelection* selection; // null without a map definition
    bool is3D;
    ClipBounds clipBounds;
    elements::RawElement& element;
    report::ReportLog& report;        // options.report, or a thread's own
    MarkerLists& markers;             // options.markerLists, or a thread's own
    mdf::RuleCopies* rules = nullptr; // a thread's own copies of the rules
    ElementWatch* watch = nullptr;
    mdf::ElementMatch match = {}; // reused from element to element

    // Reads and translates the elements of `file` from its position on, up
    // to the file offset `end` (-1: to the end of the design file). False
    // when the design file ended.
    bool Elements(elements::ElementStream& file, long end);

private:
    // Steps through the identities of one element until an entry accepts it.
    void SelectAndTranslate(elements::ElementStream& file);
    bool Matches(const mdf::ElementIdentity& identity);
};

} // namespace driver
