// The design-file pass: one entry of the file list, from opening the design
// file to handing its selected elements to the element translation. The
// reading itself is gen_elements' (elements/DesignFilePass.h); here the
// run's options, the map definition's selection and the paint
// specifications are wired to it.
#pragma once

#include <string>

#include "driver/RunOptions.h"

namespace driver {

// Runs the pass over the design file of options.currentEntry. Returns 0, or
// 1 when the entry's data source is not in the map definition (the run then
// fails). Files that cannot be read are reported and skipped (0).
int RunDesignFilePass(const std::string& path, RunOptions& options);

} // namespace driver
