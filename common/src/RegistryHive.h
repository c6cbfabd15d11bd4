// The hive file in memory: its lines as read, and the keys and values parsed
// from them with the lines each one occupies, so that a write changes only
// the lines of the value it stores and leaves everything else as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common::detail {

// Value types, numbered as the REGEDIT4 "hex(N):" form numbers them.
inline constexpr std::uint32_t kTypeString = 1;
inline constexpr std::uint32_t kTypeDword = 4;

struct LineSpan {
    std::size_t first = 0; // first line of the entry
    std::size_t end = 0;   // one past its last line (continuations included)
};

struct HiveValue {
    std::string name;  // as first written; empty for the default value "@"
    std::string upper; // the name in upper case, for lookups
    std::uint32_t type = kTypeString;
    // The data as stored: a string with its terminating NUL, a dword as four
    // bytes, least significant first.
    std::string bytes;
    // Where the value stands; a name given twice in one key has a span per
    // line, and the last one gives the data (as an import would leave it).
    std::vector<LineSpan> spans;
};

struct HiveKey {
    std::string path;           // the header's text between the brackets, as first written
    std::string upper;          // upper case, for lookups
    std::size_t headerLine = 0; // the line of its first header
    // Where a new value of this key goes: after the last value line of the
    // key's first block.
    std::size_t insertAt = 0;
    std::vector<HiveValue> values; // in the hive's order
};

struct HiveError {
    std::size_t line = 0; // counted from 1
    std::string message;
};

class Hive {
public:
    // Parses a hive's text. Lines that are not in the form are recorded in
    // Errors() and skipped; everything else is still read.
    static Hive Parse(std::string_view text);

    const std::vector<HiveError>& Errors() const { return errors_; }

    // The key of that upper-case path ("HKEY_LOCAL_MACHINE\SOFTWARE\..."),
    // or null when it has no header of its own.
    const HiveKey* FindKey(std::string_view upperPath) const;
    // True when the key has a header or is the parent of one with a header
    // (a key's parents exist with it), or is a root.
    bool KeyExists(std::string_view upperPath) const;

    // Stores a string value in an existing key (path as the caller wrote it,
    // used when the key needs a header of its own). False when the key does
    // not exist.
    bool SetString(std::string_view path, std::string_view name, std::string_view text);

    // The hive's text with every change made so far.
    std::string Text() const;

private:
    void ParseLines();
    std::size_t ParseValue(std::size_t line, HiveKey* key, bool firstBlock);

    std::vector<std::string> lines_; // without their line ends
    std::string lineEnd_ = "\n";     // the file's own: LF or CR LF
    std::vector<HiveKey> keys_;      // in the order of their first header
    std::vector<HiveError> errors_;
};

} // namespace common::detail
