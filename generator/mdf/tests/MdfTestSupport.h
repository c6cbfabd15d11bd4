// Helpers for the map-definition tests: a temporary folder with files
// written from text, and loading an MDF from text with a report file.
#pragma once

#include <memory>
#include <string>

#include "mdf/MapDefinition.h"

namespace mdf::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Writes the file (bytes as given) and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFileText(const std::string& path);

// Loads an MDF written from text, with a report file at the level.
struct LoadedMdf {
    std::unique_ptr<ReportStreamSlot> slot = std::make_unique<ReportStreamSlot>(nullptr);
    std::string reportPath;
    std::unique_ptr<MapDefinition> map;
    int result = -1;
    std::string report; // the report file's text right after the load

    // The report's text now (lines written after the load included).
    std::string ReportNow() const;
    LoadedMdf() = default;
    LoadedMdf(LoadedMdf&&) = default;
    LoadedMdf& operator=(LoadedMdf&&) = default;
    ~LoadedMdf();
};

class MdfLoader {
public:
    LoadedMdf Load(const std::string& mdfText, int detailLevel = 4);

private:
    TempDir dir_;
    int count_ = 0;
};

} // namespace mdf::test
