// Hotspots.cpp: the hotspot picture, on one thread or several.
#include "Hotspots.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "CgmOut.h"
#include "RecordedParts.h"

namespace output {

namespace {

// The head of a hotspot group, element by element: the two nested
// application structures up to the body of the outer one.
int WriteHotspotHead(MapContext* context, const char* identifier, const char* actionText)
{
    RtgStructure hotspot;
    hotspot.identifier = identifier;
    hotspot.type = "Hotspot";
    hotspot.inheritance = RTG_INHERIT_STLIST;
    CGM_CALL(context, RTG_BeginStructure(hotspot), "RTG_BeginStructure");
    const std::int32_t one = 1;
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    CGM_CALL(context, RTG_StructureAttribute(active), "RTG_StructureAttribute");

    RtgStructure link = hotspot;
    link.type = "Link";
    CGM_CALL(context, RTG_BeginStructure(link), "RTG_BeginStructure");
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, &actionText}};
    CGM_CALL(context, RTG_StructureAttribute(actions), "RTG_StructureAttribute");
    CGM_CALL(context, RTG_BeginStructureBody(), "RTG_BeginStructureBody");
    CGM_CALL(context, RTG_EndStructure(), "RTG_EndStructure");

    CGM_CALL(context, RTG_BeginStructureBody(), "RTG_BeginStructureBody");
    return 0;
}

// The two nested application structures of one hotspot group: entries
// order[first..end) of `list`, drawn with `context`'s state (the list's own,
// or a thread's). `action` is the caller's, reused from group to group.
int WriteHotspotGroup(const MapContext& list, MapContext* context, const std::vector<std::uint32_t>& order,
                      std::size_t first, std::size_t end, std::string& action)
{
    char identifier[32] = "H";
    *std::to_chars(identifier + 1, identifier + sizeof identifier - 1, first).ptr = '\0';
    const HotspotEntry& head = list.hotspots[order[first]];
    action.assign("openurl \"");
    if (head.urlHead != 0) {
        const UrlHead& shared = list.urlHeads[head.urlHead - 1];
        action.append(shared.text, shared.length);
    }
    action.append(head.urlTail);
    action.push_back('"');
    // Most heads go into the library's buffer whole, in one call; the one
    // that meets a flush is written element by element, with the same bytes.
    if (!RTG_TryHotspotHead(identifier, action.c_str()))
        if (int rc = WriteHotspotHead(context, identifier, action.c_str())) return rc;
    for (std::size_t i = first; i < end; ++i) {
        const HotspotEntry& e = list.hotspots[order[i]];
        if (CGMOutEntry(context, e.geometry, list.symbologies[e.symbology])) return 1;
    }
    CGM_CALL(context, RTG_EndStructure(), "RTG_EndStructure");
    return 0;
}

// The end of the hotspot group that starts at order[first]: the entry there
// and the entries after it with the same non-zero group number.
std::size_t GroupEnd(const MapContext& list, const std::vector<std::uint32_t>& order, std::size_t first)
{
    std::size_t end = first + 1;
    const long group = list.hotspots[order[first]].geometry->group;
    if (group != 0)
        while (end < order.size() && list.hotspots[order[end]].geometry->group == group) ++end;
    return end;
}

// The groups of order[first..end), which start and end with a group.
int WriteGroups(const MapContext& list, MapContext* context, const std::vector<std::uint32_t>& order,
                std::size_t first, std::size_t end, std::string& action)
{
    for (std::size_t j = first; j < end;) {
        const std::size_t groupEnd = GroupEnd(list, order, j);
        if (int rc = WriteHotspotGroup(list, context, order, j, groupEnd, action)) return rc;
        j = groupEnd;
    }
    return 0;
}

// The groups on several threads (RecordedParts), part by part. False, with
// nothing written, when the picture has no parts or no threads.
bool WriteGroupsOnThreads(MapContext* context, int handle, const std::vector<std::uint32_t>& order,
                          const HotspotParts& parts, int& rc)
{
    if (parts.states.empty()) return false;
    RecordedParts threads(context, handle);
    if (!threads.Open(context->threads)) return false;
    rc = threads.Write(parts.states, [&](MapContext* draw, std::size_t part, std::string& action) {
        return WriteGroups(*context, draw, order, parts.starts[part], parts.starts[part + 1], action);
    });
    return true;
}

} // namespace

// Parts of about the same number of entries, cut between groups, each from
// the attribute state the groups before it leave.
bool PlanHotspotParts(const MapContext* context, const std::vector<std::uint32_t>& order, HotspotParts& parts)
{
    parts = {};
    const std::size_t perPart = RecordedParts::PartSize(context, order.size());
    if (perPart == 0) return false;
    AttributeState state = AttributesAfterReset();
    for (std::size_t j = 0; j < order.size();) {
        if (parts.starts.empty() || j - parts.starts.back() >= perPart) {
            parts.starts.push_back(j);
            parts.states.push_back(state);
        }
        const std::size_t end = GroupEnd(*context, order, j);
        for (; j < end; ++j) {
            const HotspotEntry& e = context->hotspots[order[j]];
            if (!TrackAttributes(context, state, e.geometry, context->symbologies[e.symbology])) {
                parts = {};
                return false;
            }
        }
    }
    parts.starts.push_back(order.size());
    return true;
}

int WriteHotspots(MapContext* context, int handle, HotspotOrderAhead& hotspotOrder)
{
    CGM_CALL(context, RTG_BeginPicture("Hotspot.cgm:type:hotspot"), "RTG_BeginPicture");
    CGM_CALL(context, RTG_ScaleMode(RTG_SCALE_METRIC, 0.05), "RTG_ScaleMode");
    CGM_CALL(context, RTG_BeginPictureBody(), "RTG_BeginPictureBody");
    if (int rc = ResetAttributes(context)) return rc;
    if (context->hotspots.Count() != 0) {
        std::vector<std::uint32_t> order;
        HotspotParts parts;
        if (!hotspotOrder.Take(context, order, parts)) {
            SetMessage(context, "Unable to allocate memory for output hotspot list\n");
            return 1;
        }
        int rc = 0;
        std::string action;
        if (!WriteGroupsOnThreads(context, handle, order, parts, rc))
            rc = WriteGroups(*context, context, order, 0, order.size(), action);
        if (rc != 0) return rc;
    }
    CGM_CALL(context, RTG_EndPicture(), "RTG_EndPicture");
    return 0;
}

} // namespace output
