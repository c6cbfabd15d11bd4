// Element identities from the element's attribute linkages.

#include "driver/DesignFilePass.h"
#include "elements/Linkage.h"

namespace driver {

namespace {

mdf::ElementSummary SummaryOf(const elements::RawElement& element)
{
    return mdf::SummaryFromHeader(element.bytes, element.size);
}

} // namespace

int BuildIdentity(const FileListEntry& entry, const mdf::SourceSelection& selection,
                  const elements::RawElement& element, int n, mdf::ElementIdentity& identity)
{
    identity = mdf::ElementIdentity{};
    identity.segment = entry.segment;
    identity.sourceName = entry.sourceName;
    identity.sourceType = selection.sourceType;

    const elements::LinkageArea area = elements::LinkageAreaOf(element.bytes, element.size);
    const bool talvenSource = selection.sourceType == mdf::kSourceTalvenDirect;
    const bool oxaSource = selection.sourceType == mdf::kSourceOxaDirect;
    std::uint16_t lastOtherEntity = 0;
    int candidate = 0;
    for (int i = 0;; ++i) {
        const std::optional<elements::Linkage> link = elements::ReadLinkage(area, i);
        if (!link) break;
        if (link->kind == 'F' && talvenSource) {
            if (candidate++ == n) {
                identity.kind = mdf::kIdentityTalven;
                identity.sid = entry.sid;
                identity.gid = entry.gid;
                identity.linkageNumber = link->number;
                identity.firstShort = link->firstShort;
                identity.secondShort = link->secondShort;
                identity.linkageFlag = 0;
                identity.summary = SummaryOf(element);
                return 0;
            }
        } else if (link->kind == 'D' && oxaSource && link->entity == selection.fentity) {
            if (candidate++ == n) {
                identity.kind = mdf::kIdentityOxa;
                identity.featureMslink = link->mslink;
                identity.attributeEntity = 0;
                identity.attributeMslink = 0;
                // The attribute row: the first database linkage of another entity.
                for (int j = 0;; ++j) {
                    const std::optional<elements::Linkage> other = elements::ReadLinkage(area, j);
                    if (!other) break;
                    if (other->kind == 'D' && other->entity != selection.fentity) {
                        identity.attributeEntity = static_cast<std::int16_t>(other->entity);
                        identity.attributeMslink = other->mslink;
                        break;
                    }
                }
                identity.summary = SummaryOf(element);
                return 0;
            }
        } else if (link->kind == 'D') {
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
        identity.sid = 0;
        identity.gid = 0;
        identity.linkageNumber = 0;
        identity.firstShort = 0;
        identity.secondShort = -1;
        identity.linkageFlag = 255;
        identity.summary = SummaryOf(element);
    }
    return -1;
}

} // namespace driver
