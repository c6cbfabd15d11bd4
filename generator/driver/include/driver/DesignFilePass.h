// The design-file pass: for one entry of the file list, from opening the
// design file to handing every selected element to the element translation;
// and, after the last entry, the session-marker pass over the marker file.
// The elements of a file are selected through the map definition's display
// sets for the entry's data source; every identity an element gets is
// written to the marker lists.
#pragma once

#include <cstdint>

#include "driver/FileList.h"
#include "driver/RunOptions.h"
#include "elements/ElementReader.h"
#include "mdf/ElementIdentity.h"
#include "mdf/Selection.h"

namespace driver {

// Reads the entry's design file and translates the elements the map
// definition selects (all of them, in their own symbology, without a map
// definition). Returns 0, or 1 when the entry's data source is not in the
// map definition (the run then fails). A file that cannot be opened or is
// not a design file is reported and skipped (0). The first design file read
// fixes options.uorsPerMaster when it is still 0; the entry's source name
// is left as the map definition knows it (upper-cased).
int RunDesignFilePass(FileListEntry& entry, RunOptions& options);

// Selects and translates the elements of the open marker file through the
// PLX_SESSION_MARKERS source of the map definition; nothing when either is
// missing. Returns 0.
int RunSessionMarkers(RunOptions& options);

// Fills the n-th candidate identity of the element and returns 0, or fills
// the final generic identity and returns -1 when there is no n-th
// candidate: TALVEN linkages of a TLVDIRECT source and the feature linkages
// (entity FENTITY) of an OXADIRECT source are the candidates.
int BuildIdentity(const FileListEntry& entry, const mdf::SourceSelection& selection,
                  const elements::RawElement& element, int n, mdf::ElementIdentity& identity);

// True when the element's range (x low, y low, z low, x high, y high, z
// high) overlaps the clip rectangle (UORs); edges touching count as
// overlapping.
bool RangeOverlapsClip(const std::int32_t range[6], const ClipRectangle& clip);

} // namespace driver
