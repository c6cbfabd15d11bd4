// Reading the session marker file: records written by the server's marking
// function, each holding the range, the marker name and ID, the dimension
// and one design-file element with its components.
#pragma once

#include "elements/ElementStream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace elements {

struct MarkerRecord {
    std::int32_t range[6] = {}; // x low, y low, z low, x high, y high, z high (UORs)
    std::string name;
    std::string id;
    std::uint8_t dimension = 0;        // 2 for a 2D element, other values 3D
    std::vector<std::uint8_t> element; // the element and its components
    long offset = 0;                   // of the record in the marker file

    bool Is3D() const { return dimension != 2; }
};

// Reads the record at the file's position and leaves the file at the next
// record. Returns false at the end of the file, at a length below 10 and at
// a record cut short (any of which ends the marker file). Memory grows only
// with the bytes actually present in the file, whatever the length says.
bool ReadMarkerRecord(std::FILE* file, MarkerRecord& record);

// A stream over the record's element bytes, so that reading the element and
// its components cannot run into the next record. `record` must outlive it.
inline ElementStream MarkerElementStream(const MarkerRecord& record)
{
    return ElementStream(record.element.data(), record.element.size());
}

} // namespace elements
