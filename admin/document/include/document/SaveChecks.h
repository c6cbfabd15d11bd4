// The checks Save and Save As make before writing: every window closed with
// OK or Cancel, and the thresholds covering all display widths from zero
// upwards.
#pragma once

#include "document/MdfDocument.h"

namespace document {

// True to go on saving, false when the person chose not to. Asks about
// windows still open (No preselected); else about a lowest threshold above
// zero, or, when every threshold has a maximum, about the largest one. On
// No it offers to edit the threshold in question ("Edit this threshold
// now?"), which restores it with the focus in its maximum.
bool CheckBeforeSave(MdfDocument& document);

} // namespace document
