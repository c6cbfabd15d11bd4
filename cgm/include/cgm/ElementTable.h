// The keyword tables shared by both CGM encodings: the element table (one row
// per element keyword with its binary class and id) and the keywords of
// enumerated values. Exposed for tools and tests that decode what the library
// writes.
#pragma once

namespace rtg {

struct ElementInfo {
    const char* keyword; // clear-text name (ISO/IEC 8632-4)
    int length;          // characters of keyword
    int elementClass;    // binary class (ISO/IEC 8632-3); -1 for element-list names
    int id;              // binary id
};

// Row `row` (0..185) of the element table; nullptr outside it.
const ElementInfo* elementInfo(int row);

// The row whose class and id are (elementClass, id) and that has a binary form,
// or -1. METAFILE DEFAULTS REPLACEMENT (1, 12) gives the BEGMFDEFAULTS row.
int findElement(int elementClass, int id);

// The 68 keywords of enumerated values, in table order; nullptr outside it.
const char* enumKeyword(int index);
constexpr int kEnumKeywordCount = 68;

} // namespace rtg
