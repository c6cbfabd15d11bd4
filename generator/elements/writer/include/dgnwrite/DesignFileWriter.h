// dgnwrite: builds DGN version 7 design files and session-marker files from
// a readable text description (format in docs/dgnwrite.md), for tests and
// sample data.
//
// Error model: every function returns 0 on success and a non-zero status on
// failure, with a message (naming the description line where there is one)
// in `error`. Nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dgnwrite/Description.h"
#include "dgnwrite/Encoding.h"

namespace dgnwrite {

// One element as laid out in the output, for listings and tests.
struct WrittenElement {
    std::size_t offset = 0; // byte offset in the output file
    int type = 0;
    int level = 0;
    int words = 0; // words to follow
    bool component = false;
};

// Parses a text description. Returns 0, or 1 with "line N: message".
int ParseDescription(std::string_view text, Description& out, std::string& error);

// Encodes one element (with its components when it is complex) as it is
// stored in a file of the given dimension. `asComponent` sets the
// complex-component bit unless the element overrides it.
int EncodeElement(const ElementSpec& element, bool is3D, bool asComponent, Bytes& out, std::string& error,
                  std::vector<WrittenElement>* listing = nullptr, std::size_t baseOffset = 0);

// The range (x, y, z low, x, y, z high in UORs) that EncodeElement writes.
std::array<std::int32_t, 6> ElementRange(const ElementSpec& element, bool is3D);

// The whole file: control block, elements, end marker; or, for a marker
// description, the marker records.
int BuildFile(const Description& description, Bytes& out, std::string& error,
              std::vector<WrittenElement>* listing = nullptr);

// Parse + build + write to `path` (created or replaced).
int WriteFileFromDescription(std::string_view text, const std::string& path, std::string& error,
                             std::vector<WrittenElement>* listing = nullptr);

// Convenience for tests: the bytes of the file a description gives.
int BuildFileFromDescription(std::string_view text, Bytes& out, std::string& error);

} // namespace dgnwrite
