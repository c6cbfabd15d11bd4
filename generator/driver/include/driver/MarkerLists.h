// The marker lists of a run: the entity marker list (-l) gets one line per
// OXA identity ('M') the design-file pass builds, the feature marker list
// (-L) one line per TALVEN identity ('F'). Each file is created (replacing
// an older one) when its first line is written, and stays open until the
// lists are closed after the last design file.
#pragma once

#include <string>

#include "common/FileHandle.h"
#include "mdf/ElementIdentity.h"

namespace driver {

class MarkerLists {
public:
    // Empty: no such list.
    void SetEntityListFile(std::string path) { entityPath_ = std::move(path); }
    void SetFeatureListFile(std::string path) { featurePath_ = std::move(path); }
    const std::string& EntityListFile() const { return entityPath_; }
    const std::string& FeatureListFile() const { return featurePath_; }

    // Entity list: "%s|%ld|%hd|%ld|%ld|%s|%ld\n" with source name, segment,
    // attribute entity, feature MSLINK, attribute MSLINK, design file path
    // and byte offset. Feature list: "%s|%ld|%ld|%ld|%ld|%hd|%hd|%hd|%s|%ld\n"
    // with source name, segment, sid, gid, linkage number, first and second
    // linkage short, linkage flag, design file path and byte offset. Other
    // kinds write nothing; a file that cannot be created loses the line.
    void Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset);

    // Closes both files; a later line would create them again.
    void Close();

private:
    std::string entityPath_, featurePath_;
    common::FileHandle entity_, feature_;
};

} // namespace driver
