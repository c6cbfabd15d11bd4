// The parallel pass: the rest of a large design file translated on several
// threads.
//
// The elements from the pass's position on are cut into runs at element
// boundaries; each thread translates whole runs into list segments of its
// own (output/ListSegment.h), with its own report lines, error text and
// copies of the rules, while the pass appends the finished runs to the
// run's list in file order. The list, the report and everything the pass
// leaves are the ones one thread would have made: where a run met an
// element a segment cannot take (a text, a font, a colour table not loaded
// yet) the pass translates the rest of that run itself, and a run that
// started from other state than the run's (a group left open) is
// translated again.
#pragma once

#include <cstdio>

#include "FilePass.h"

namespace driver {

// Translates the elements of `file` (a regular file, read through `handle`)
// from its position to its end: on several threads when the run and the
// file allow it, else as pass.Elements(file, -1) does.
void TranslateRest(FilePass& pass, elements::ElementStream& file, std::FILE* handle);

// The threads a run may use (RunOptions::passThreads, else PLENWEB_THREADS,
// else the machine's cores, at most 12).
unsigned RunThreads(const RunOptions& options);

} // namespace driver
