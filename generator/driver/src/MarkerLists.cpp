// Writing the marker lists.

#include "driver/MarkerLists.h"

#include <cstdarg>
#include <cstdio>

namespace driver {

bool MarkerLists::Begin(common::AtomicFile& file, const std::string& path)
{
    if (file.Stream()) return true;
    std::string error;
    if (file.Open(path, &error)) return true;
    if (failure_.empty()) failure_ = error;
    return false;
}

void MarkerLists::Put(common::AtomicFile& file, const std::string& path, std::string* collected,
                      const char* format, ...)
{
    va_list args;
    va_start(args, format);
    if (collected) {
        va_list again;
        va_copy(again, args);
        const int length = std::vsnprintf(nullptr, 0, format, args);
        if (length > 0) {
            const std::size_t at = collected->size();
            collected->resize(at + static_cast<std::size_t>(length) + 1);
            std::vsnprintf(collected->data() + at, static_cast<std::size_t>(length) + 1, format, again);
            collected->resize(at + static_cast<std::size_t>(length));
        }
        va_end(again);
    } else if (Begin(file, path)) {
        std::vfprintf(file.Stream(), format, args);
    }
    va_end(args);
}

void MarkerLists::Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset)
{
    if (identity.kind == mdf::kIdentityOxa && !entityPath_.empty()) {
        Put(entity_, entityPath_, entityLines_, "%s|%ld|%hd|%ld|%ld|%s|%ld\n", identity.sourceName.c_str(),
            long(identity.segment), identity.attributeEntity, long(identity.featureMslink),
            long(identity.attributeMslink), designFile.c_str(), offset);
    } else if (identity.kind == mdf::kIdentityTalven && !featurePath_.empty()) {
        Put(feature_, featurePath_, featureLines_, "%s|%ld|%ld|%ld|%ld|%hd|%hd|%hd|%s|%ld\n",
            identity.sourceName.c_str(), long(identity.segment), long(identity.sid), long(identity.gid),
            long(identity.linkageNumber), identity.firstShort, identity.secondShort,
            short(identity.linkageFlag), designFile.c_str(), offset);
    }
}

void MarkerLists::CollectFor(const MarkerLists& run, std::string& entityLines, std::string& featureLines)
{
    entityPath_ = run.entityPath_;
    featurePath_ = run.featurePath_;
    entityLines_ = &entityLines;
    featureLines_ = &featureLines;
}

void MarkerLists::Append(const std::string& entityLines, const std::string& featureLines)
{
    if (!entityLines.empty() && Begin(entity_, entityPath_))
        std::fwrite(entityLines.data(), 1, entityLines.size(), entity_.Stream());
    if (!featureLines.empty() && Begin(feature_, featurePath_))
        std::fwrite(featureLines.data(), 1, featureLines.size(), feature_.Stream());
}

bool MarkerLists::Close()
{
    for (common::AtomicFile* file : {&entity_, &feature_}) {
        if (!file->Stream()) continue;
        std::string error;
        // A list with a lost line is not put in place.
        if (!failure_.empty()) {
            file->Discard();
        } else if (!file->Commit(common::Durability::Rename, &error)) {
            failure_ = error;
        }
    }
    return failure_.empty();
}

} // namespace driver
