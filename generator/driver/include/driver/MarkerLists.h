// The marker lists of a run: the entity marker list (-l) gets one line per
// OXA identity ('M') the design-file pass builds, the feature marker list
// (-L) one line per TALVEN identity ('F'). Each file is begun when its first
// line is written, under a temporary name beside its own, and replaces an
// older one only when the lists are closed after the last design file and
// every line reached it: a reader never sees half a list, and a failed or
// killed run leaves the previous list.
#pragma once

#include <string>

#include "common/AtomicFile.h"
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
    // kinds write nothing. A file that cannot be begun loses the line, and
    // the loss is remembered (Failed).
    void Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset);

    // Lists of the same files whose lines go to `entityLines` and
    // `featureLines` instead, for a thread whose lines the run's lists
    // write later, in order (Append).
    void CollectFor(const MarkerLists& run, std::string& entityLines, std::string& featureLines);
    // Writes lines collected by such lists, as Write would have.
    void Append(const std::string& entityLines, const std::string& featureLines);

    // Puts both files in place; a later line would begin them again. False
    // when a line was lost or a file could not be written whole.
    bool Close();

    bool Failed() const { return !failure_.empty(); }
    // The first loss: the system's text naming the file.
    const std::string& Failure() const { return failure_; }

private:
    bool Begin(common::AtomicFile& file, const std::string& path);

    void Put(common::AtomicFile& file, const std::string& path, std::string* collected, const char* format,
             ...) __attribute__((format(printf, 5, 6)));

    std::string entityPath_, featurePath_;
    common::AtomicFile entity_, feature_;
    std::string failure_;
    std::string* entityLines_ = nullptr;
    std::string* featureLines_ = nullptr;
};

} // namespace driver
