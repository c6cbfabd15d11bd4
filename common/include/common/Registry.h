// The registry: the server's settings, kept in one text file (the hive) in
// the REGEDIT4 form, read and written by key path and value name the way the
// programs and the web server's scripts expect:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Korvana\PLENWEB\CurrentVersion]
//   "PathName"="/opt/plenvia"
//   "MajorVersion"=dword:00000004
//
// Key paths are separated by '\'; key and value names compare without regard
// to (ASCII) case and keep the case they were first written with. Every call
// reads the hive anew, so a reader sees the other programs' latest writes. A
// write replaces the whole hive through an exclusively created temporary file
// renamed over it, while holding an exclusive lock on "<hive>.lock", so
// writers never lose each other's changes and a reader sees the hive before
// or after a write, never half of it. docs/registry.md describes the format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The predefined root keys. All of them live in the one hive.
enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

// "HKEY_LOCAL_MACHINE" and the like: the root's name in the hive's headers.
std::string_view RegistryRootName(RegistryRoot root);

// The variable naming the hive, and the hive used when it is unset or empty.
inline constexpr const char* kRegistryVariable = "PLENVIA_REGISTRY";
inline constexpr const char* kDefaultRegistryHive = "/etc/plenvia/registry.reg";

// A read of a string stops after this many characters.
inline constexpr std::size_t kRegistryStringLimit = 16384;
// Enumeration reads each name and each value's data into a buffer of this
// many characters (the terminating NUL included); the first value that does
// not fit ends the enumeration.
inline constexpr std::size_t kRegistryEnumerationBuffer = 128;

class Registry {
public:
    // The registry kept in the hive at hivePath (which need not exist: a
    // missing hive is an empty registry that cannot be written).
    explicit Registry(std::string hivePath) : hivePath_(std::move(hivePath)) {}
    // The registry named by $PLENVIA_REGISTRY, else kDefaultRegistryHive.
    static Registry FromEnvironment();

    const std::string& HivePath() const { return hivePath_; }

    // The data of a string value, cut after kRegistryStringLimit characters
    // and at its first NUL. Empty when the key or the value is missing, the
    // value is not a string (a number, binary data), or the hive cannot be
    // read.
    std::string ReadString(RegistryRoot root, std::string_view key, std::string_view name) const;

    // A 32-bit number value (dword). -1 when the key is missing (a missing
    // hive has no keys); 0 when the value is missing or is not a number, or
    // the hive cannot be read.
    std::int32_t ReadNumber(RegistryRoot root, std::string_view key, std::string_view name) const;

    // Stores text (up to its first NUL) as the string value name of an
    // existing key: replaces the value's data where it stands, or adds the
    // value at the end of the key. A key that does not exist is not created:
    // the result is false and nothing is written. False, with error saying
    // why, also when the hive cannot be read, has a line that is not in the
    // hive's form (a write would lose it), or cannot be replaced. The rest of
    // the file (comments, layout, other values) is kept byte for byte.
    bool WriteString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view text,
                     std::string* error = nullptr) const;

    // Lists the values of a key in the hive's order: names and their data as
    // text (a string up to its first NUL, a number in decimal, other data up
    // to its first NUL byte). The list ends before the first value whose name
    // or data does not fit kRegistryEnumerationBuffer. Returns 0, or the
    // system's error code (ENOENT for a missing key, the hive's read error)
    // with both lists empty.
    int EnumerateValues(RegistryRoot root, std::string_view key, std::vector<std::string>& names,
                        std::vector<std::string>& data) const;

private:
    std::string hivePath_;
};

} // namespace common
