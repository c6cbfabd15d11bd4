// Writing the marker lists.

#include "driver/MarkerLists.h"

namespace driver {

void MarkerLists::Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset)
{
    if (identity.kind == mdf::kIdentityOxa && !entityPath_.empty()) {
        if (!entity_) entity_.reset(std::fopen(entityPath_.c_str(), "w"));
        if (entity_)
            std::fprintf(entity_.get(), "%s|%ld|%hd|%ld|%ld|%s|%ld\n", identity.sourceName.c_str(),
                         long(identity.segment), identity.attributeEntity, long(identity.featureMslink),
                         long(identity.attributeMslink), designFile.c_str(), offset);
    } else if (identity.kind == mdf::kIdentityTalven && !featurePath_.empty()) {
        if (!feature_) feature_.reset(std::fopen(featurePath_.c_str(), "w"));
        if (feature_)
            std::fprintf(feature_.get(), "%s|%ld|%ld|%ld|%ld|%hd|%hd|%hd|%s|%ld\n",
                         identity.sourceName.c_str(), long(identity.segment), long(identity.sid),
                         long(identity.gid), long(identity.linkageNumber), identity.firstShort,
                         identity.secondShort, short(identity.linkageFlag), designFile.c_str(), offset);
    }
}

void MarkerLists::Close()
{
    entity_.reset();
    feature_.reset();
}

} // namespace driver
