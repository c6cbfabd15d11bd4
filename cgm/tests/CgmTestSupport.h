// Helpers of the CGM writer tests: a metafile written through the library
// into a byte string, and readable forms of bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cgm/Rtg.h"
#include "testsupport/Files.h"

namespace rtgtest {

// Initializes the library, opens `path` in `encoding`, makes it active, runs
// `calls`, closes and terminates. Returns the file's bytes. A failing open
// gives an empty result.
std::string writeMetafile(const std::string& path, int encoding, const std::function<void()>& calls);

// Same, into a file of a private temp folder.
std::string writeMetafile(int encoding, const std::function<void()>& calls);

// A direct colour record.
RtgColor directColor(int red, int green, int blue);

// Bytes from a list like {0x00, 0xA0}.
std::string bytes(std::initializer_list<int> values);

// The bytes in hex pairs separated by blanks, for readable failures.
std::string hex(const std::string& data);

using testsupport::splitLines;

} // namespace rtgtest
