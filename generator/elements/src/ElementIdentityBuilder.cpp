// Element identities from attribute linkages, and the marker lists.
#include "elements/DesignFilePass.h"

#include <cinttypes>

namespace elements {

mdf::ElementSummary SummaryOf(const RawElement& element)
{
    return mdf::SummaryFromHeader(element.bytes, element.size);
}

// Counts the linkages that fit the source type and fills identity from the n-th, returning 0; past
// the last it fills the generic identity and returns -1. For kSourceOxaDirect with feature entity
// 5 and database linkages of entities 5, 7, 5, n = 0 takes the first, n = 1 the third, and n = 2
// gives -1 with attributeEntity 7.
int BuildIdentity(const FileEntry& entry, const SourceInfo& source, const RawElement& element, int n,
                  mdf::ElementIdentity& identity)
{
    identity = mdf::ElementIdentity{};
    identity.column3 = entry.column3;
    identity.sourceName = entry.sourceName;
    identity.sourceType = source.sourceType;

    const LinkageArea area = LinkageAreaOf(element.bytes, element.size);
    const bool talvenSource = source.sourceType == mdf::kSourceTalvenDirect;
    const bool oxaSource = source.sourceType == mdf::kSourceOxaDirect;
    std::uint16_t lastOtherEntity = 0;
    int candidate = 0;
    for (int i = 0;; ++i) {
        const std::optional<Linkage> link = ReadLinkage(area, i);
        if (!link) break;
        if (link->kind == 'F' && talvenSource) {
            // candidate counts only fitting linkages, while i counts all of them, so n is not a
            // linkage index.
            if (candidate++ == n) {
                identity.kind = mdf::kIdentityTalven;
                identity.column4 = entry.column4;
                identity.column5 = entry.column5;
                identity.linkageNumber = link->number;
                identity.firstShort = link->firstShort;
                identity.secondShort = link->secondShort;
                identity.linkageFlag = 0;
                identity.summary = SummaryOf(element);
                return 0;
            }
        } else if (link->kind == 'D' && oxaSource && link->entity == source.featureEntity) {
            if (candidate++ == n) {
                identity.kind = mdf::kIdentityOxa;
                identity.featureMslink = link->mslink;
                identity.attributeEntity = 0;
                identity.attributeMslink = 0;
                // The attribute row: the first database linkage of another entity.
                for (int j = 0;; ++j) {
                    // Starts again from the first linkage, since the attribute row's may come
                    // before the feature's. If there is none, both attribute fields stay 0.
                    const std::optional<Linkage> other = ReadLinkage(area, j);
                    if (!other) break;
                    if (other->kind == 'D' && other->entity != source.featureEntity) {
                        identity.attributeEntity = static_cast<std::int16_t>(other->entity);
                        identity.attributeMslink = other->mslink;
                        break;
                    }
                }
                identity.summary = SummaryOf(element);
                return 0;
            }
        } else if (link->kind == 'D') {
            // Overwritten by each further one, so the generic identity gets the last such entity,
            // not the first as above.
            lastOtherEntity = link->entity;
        }
    }

    identity.kind = mdf::kIdentityGeneric;
    if (oxaSource) {
        identity.attributeEntity = static_cast<std::int16_t>(lastOtherEntity);
        identity.featureMslink = 0;
        identity.attributeMslink = 0;
        identity.summary = SummaryOf(element);
    } else if (talvenSource) {
        // The flag 255 tells this generic identity from one built from a linkage, whose flag is 0.
        identity.column4 = 0;
        identity.column5 = 0;
        identity.linkageNumber = 0;
        identity.firstShort = 0;
        identity.secondShort = -1;
        identity.linkageFlag = 255;
        identity.summary = SummaryOf(element);
    }
    return -1;
}

MarkerLists::MarkerLists(std::string entityListPath, std::string featureListPath, std::FILE** entitySlot,
                         std::FILE** featureSlot)
    : entityPath_(std::move(entityListPath)), featurePath_(std::move(featureListPath))
{
    // A given slot replaces the default one, so a file opened through it stays open after Close,
    // which closes only ownEntity_ and ownFeature_. The slot must stay valid as long as this
    // object writes.
    if (entitySlot) entity_ = entitySlot;
    if (featureSlot) feature_ = featureSlot;
}

MarkerLists::~MarkerLists()
{
    Close();
}

void MarkerLists::Close()
{
    // Each pointer is set to null after closing, so that the destructor can call this again after
    // an explicit Close.
    for (std::FILE** own : {&ownEntity_, &ownFeature_}) {
        if (*own) std::fclose(*own);
        *own = nullptr;
    }
}

// An empty path turns its list off, and generic identities go to neither list. A file is opened
// for its first line, which truncates an old one, so a run without such identities leaves the old
// file untouched. If opening fails, the line is dropped and the next call tries again.
void MarkerLists::Write(const mdf::ElementIdentity& identity, const std::string& designFile, long offset)
{
    if (identity.kind == mdf::kIdentityOxa && !entityPath_.empty()) {
        if (!*entity_) *entity_ = std::fopen(entityPath_.c_str(), "w");
        if (*entity_)
            std::fprintf(*entity_, "%s|%ld|%hd|%ld|%ld|%s|%ld\n", identity.sourceName.c_str(),
                         long(identity.column3), identity.attributeEntity, long(identity.featureMslink),
                         long(identity.attributeMslink), designFile.c_str(), offset);
    } else if (identity.kind == mdf::kIdentityTalven && !featurePath_.empty()) {
        if (!*feature_) *feature_ = std::fopen(featurePath_.c_str(), "w");
        if (*feature_)
            std::fprintf(*feature_, "%s|%ld|%ld|%ld|%ld|%hd|%hd|%hd|%s|%ld\n", identity.sourceName.c_str(),
                         long(identity.column3), long(identity.column4), long(identity.column5),
                         long(identity.linkageNumber), identity.firstShort, identity.secondShort,
                         short(identity.linkageFlag), designFile.c_str(), offset);
    }
}

} // namespace elements
