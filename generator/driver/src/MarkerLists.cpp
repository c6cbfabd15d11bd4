// Writing the marker lists.

#include "driver/MarkerLists.h"

namespace driver {

bool MarkerLists::Begin(common::AtomicFile& file, const std::string& path)
{
    if (file.Stream()) return true;
    std::string error;
    if (file.Open(path, &error)) return true;
    if (failure_.empty()) failure_ = error;
    return false;
}

void MarkerLists::Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset)
{
    if (identity.kind == mdf::kIdentityOxa && !entityPath_.empty()) {
        if (Begin(entity_, entityPath_))
            std::fprintf(entity_.Stream(), "%s|%ld|%hd|%ld|%ld|%s|%ld\n", identity.sourceName.c_str(),
                         long(identity.segment), identity.attributeEntity, long(identity.featureMslink),
                         long(identity.attributeMslink), designFile.c_str(), offset);
    } else if (identity.kind == mdf::kIdentityTalven && !featurePath_.empty()) {
        if (Begin(feature_, featurePath_))
            std::fprintf(feature_.Stream(), "%s|%ld|%ld|%ld|%ld|%hd|%hd|%hd|%s|%ld\n",
                         identity.sourceName.c_str(), long(identity.segment), long(identity.sid),
                         long(identity.gid), long(identity.linkageNumber), identity.firstShort,
                         identity.secondShort, short(identity.linkageFlag), designFile.c_str(), offset);
    }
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
