// Helpers of the CGM writer tests: a private temp folder, whole-file reads,
// and a metafile written through the library into a byte string.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cgm/Rtg.h"

namespace rtgtest {

// A fresh folder under the system temp folder, removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);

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

// The lines of a text (without their line ends).
std::vector<std::string> lines(const std::string& text);

} // namespace rtgtest
