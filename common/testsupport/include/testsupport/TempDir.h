// A private folder for one test: created empty, removed with everything in
// it when the object goes out of scope. With PLENVIA_KEEP_TEMP set (to
// anything but empty) the folder stays, and its path is printed on standard
// error, for a person to look into.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    // Creates $TMPDIR/plenvia-<label>-XXXXXX (mode 0700); /tmp when TMPDIR
    // is unset. Throws std::runtime_error when the folder cannot be made.
    explicit TempDir(std::string_view label = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

    // The path of an entry inside the folder, as text.
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

    // Writes a file of the folder (as writeFile does, throwing when it
    // cannot) and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

} // namespace testsupport
