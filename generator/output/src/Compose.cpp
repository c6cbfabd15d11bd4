// Compose.cpp: the composition of the translation list into one CGM
// metafile: descriptor, background, overlay pictures, frame, hotspots.
#include <algorithm>
#include <cstring>
#include <exception>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "CgmOut.h"
#include "EntryOrder.h"
#include "Hotspots.h"
#include "RecordedParts.h"
#include "common/AtomicFile.h"

namespace output {

namespace {

bool Binary(const MapContext* c)
{
    return c->encoding == PLX_ENCODING_BINARY;
}

int WriteDescriptor(MapContext* context)
{
    const bool bin = Binary(context);
    CGM_CALL(context, RTG_BeginMF(context->outputFile), "RTG_BeginMF");
    CGM_CALL(context, RTG_MFVersion(4), "RTG_MFVersion");
    CGM_CALL(context, RTG_MFDescription("Data Created by Plenvia Web Map"), "RTG_MFDescription");
    static const std::int32_t kElements[] = {
        RTG_EL_DRAWINGSET,     RTG_EL_BEGMFDEFAULTS, RTG_EL_ENDMFDEFAULTS, RTG_EL_COLRINDEXPREC,
        RTG_EL_MAXCOLRINDEX,   RTG_EL_INTEGERPREC,   RTG_EL_REALPREC,      RTG_EL_INDEXPREC,
        RTG_EL_COLRPREC,       RTG_EL_COLRVALUEEXT,  RTG_EL_FONTLIST,      RTG_EL_CHARSETLIST,
        RTG_EL_CHARCODING,     RTG_EL_SCALEMODE,     RTG_EL_COLRMODE,      RTG_EL_LINEWIDTHMODE,
        RTG_EL_MARKERSIZEMODE, RTG_EL_EDGEWIDTHMODE, RTG_EL_VDCINTEGERPREC};
    RtgElementList elements;
    elements.count = static_cast<std::int32_t>(std::size(kElements));
    elements.rows = kElements;
    CGM_CALL(context, RTG_MFElementList(elements), "RTG_MFElementList");
    CGM_CALL(context, RTG_VdcType(RTG_VDC_INTEGER), "RTG_VdcType");
    CGM_CALL(context,
             bin ? RTG_IntegerPrec(RTG_EL_INTEGERPREC, 16, 0)
                 : RTG_IntegerPrec(RTG_EL_INTEGERPREC, -32767, 32767),
             "RTG_IntegerPrec");
    CGM_CALL(context,
             bin ? RTG_RealPrec(RTG_EL_REALPREC, 1, 16, 16)
                 : RTG_RealPrec(RTG_EL_REALPREC, -32767.0, 32767.0, 5),
             "RTG_RealPrec");
    CGM_CALL(context, bin ? RTG_IndexPrec(16, 0) : RTG_IndexPrec(0, 255), "RTG_IndexPrec");
    CGM_CALL(context, RTG_ColorPrec(bin ? 8 : 255), "RTG_ColorPrec");
    CGM_CALL(context, RTG_ColorIndexPrec(bin ? 8 : 255), "RTG_ColorIndexPrec");
    CGM_CALL(context, RTG_MaxColorIndex(255), "RTG_MaxColorIndex");
    CGM_CALL(context, RTG_BeginMFDefaults(), "RTG_BeginMFDefaults");
    CGM_CALL(context,
             bin ? RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, 16, 0)
                 : RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, -32767, 32767),
             "RTG_IntegerPrec");
    CGM_CALL(context, RTG_VdcExtent(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000)), "RTG_VdcExtent");
    CGM_CALL(context, RTG_EndMFDefaults(), "RTG_EndMFDefaults");
    static const char* const kFonts[] = {"novagraf/LEROY_NF", "novagraf/LEROY_NF/monospaced",
                                         "novagraf/JOE_BLOW", "novagraf/JOE_BLOW/monospaced"};
    RtgFontList fonts;
    fonts.count = 4;
    fonts.names = kFonts;
    CGM_CALL(context, RTG_FontList(fonts), "RTG_FontList");
    const std::int32_t lowest[3] = {0, 0, 0}, highest[3] = {255, 255, 255};
    CGM_CALL(context, RTG_ColorExtent(lowest, highest), "RTG_ColorExtent");
    return 0;
}

// BEGIN PICTURE with its descriptor, BEGIN PICTURE BODY and the attribute
// reset. The hotspot picture has no background colour and no aspect source
// flags.
int StartPicture(MapContext* context, const char* name, bool overlay)
{
    CGM_CALL(context, RTG_BeginPicture(name), "RTG_BeginPicture");
    CGM_CALL(context, RTG_ScaleMode(RTG_SCALE_METRIC, 0.05), "RTG_ScaleMode");
    if (overlay) {
        CGM_CALL(context, RTG_BackColor(DirectColor(context->background)), "RTG_BackColor");
        const std::int32_t types[1] = {RTG_ASF_ALL}, values[1] = {RTG_ASF_INDIV};
        RtgAsfList flags;
        flags.count = 1;
        flags.types = types;
        flags.values = values;
        CGM_CALL(context, RTG_AsfList(flags), "RTG_AsfList");
    }
    CGM_CALL(context, RTG_BeginPictureBody(), "RTG_BeginPictureBody");
    return ResetAttributes(context);
}

int WriteBackground(MapContext* context)
{
    char name[kNameSize + 80];
    std::snprintf(name, sizeof name, "BGROUND %s %8g %8g %8g :type:overlay", context->siteAddress,
                  context->centreX, context->centreY, context->scale);
    if (int rc = StartPicture(context, name, true)) return rc;
    static const std::uint8_t kBlack[3] = {0, 0, 0};
    CGM_CALL(context, RTG_EdgeVisible(RTG_OFF), "RTG_EdgeVisible");
    CGM_CALL(context, RTG_FillColor(DirectColor(context->background)), "RTG_FillColor");
    CGM_CALL(context, RTG_Rectangle(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000)), "RTG_Rectangle");
    CGM_CALL(context, RTG_EdgeVisible(RTG_ON), "RTG_EdgeVisible");
    CGM_CALL(context, RTG_FillColor(DirectColor(kBlack)), "RTG_FillColor");
    return 0;
}

// The display entries order[first..end) of `list`, drawn with `context`'s
// state (the list's own, or a thread's), each overlay picture begun where
// the entry before is of another.
int WriteDisplays(const MapContext& list, MapContext* context, const std::vector<std::uint32_t>& order,
                  std::size_t first, std::size_t end)
{
    const DisplayEntry* previous = first > 0 ? &list.displays[order[first - 1]] : nullptr;
    for (std::size_t k = first; k < end; ++k) {
        const DisplayEntry* e = &list.displays[order[k]];
        if (!previous || previous->overlay != e->overlay || previous->fillPicture != e->fillPicture) {
            CGM_CALL(context, RTG_EndPicture(), "RTG_EndPicture");
            char name[40];
            std::snprintf(name, sizeof name, e->fillPicture ? "F%d:type:overlay" : "S%d:type:overlay",
                          e->overlay);
            if (int rc = StartPicture(context, name, true)) return rc;
        }
        if (CGMOutEntry(context, e->geometry, list.symbologies[e->symbology])) return 1;
        previous = e;
    }
    return 0;
}

// The display entries on several threads (RecordedParts), each part from
// the attribute state the entries before it leave. False, with nothing
// written, for a list too small to be worth it or with texts or symbols.
bool WriteDisplaysOnThreads(MapContext* context, int handle, const std::vector<std::uint32_t>& order, int& rc)
{
    const std::size_t perPart = RecordedParts::PartSize(context, order.size());
    if (perPart == 0) return false;
    std::vector<AttributeState> states;
    AttributeState state = context->attributes;
    const DisplayEntry* previous = nullptr;
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k % perPart == 0) states.push_back(state);
        const DisplayEntry* e = &context->displays[order[k]];
        if (!previous || previous->overlay != e->overlay || previous->fillPicture != e->fillPicture)
            state = AttributesAfterReset();
        if (!TrackAttributes(context, state, e->geometry, context->symbologies[e->symbology])) return false;
        previous = e;
    }
    RecordedParts threads(context, handle);
    if (!threads.Open(context->threads)) return false;
    rc = threads.Write(states, [&](MapContext* draw, std::size_t part, std::string&) {
        return WriteDisplays(*context, draw, order, part * perPart,
                             std::min(order.size(), (part + 1) * perPart));
    });
    return true;
}

int WriteOverlays(MapContext* context, int handle, HotspotOrderAhead& hotspotOrder)
{
    if (context->displays.Count() == 0) return 0;
    std::vector<std::uint32_t> order;
    if (!DisplayOrder(context, order, context->threads)) {
        SetMessage(context, "Unable to allocate memory for output display\n");
        return 1;
    }
    hotspotOrder.Start(context);
    int rc = 0;
    if (!WriteDisplaysOnThreads(context, handle, order, rc))
        rc = WriteDisplays(*context, context, order, 0, order.size());
    return rc;
}

int WriteFrame(MapContext* context)
{
    if (int rc = StartPicture(context, "FRAME:type:overlay", true)) return rc;
    const std::int32_t x1 = context->vdcX1, y1 = context->vdcY1;
    const std::int32_t x2 = context->vdcX2, y2 = context->vdcY2;
    const std::int32_t w = x2 - x1, h = y2 - y1;
    CGM_CALL(context, RTG_EdgeVisible(RTG_OFF), "RTG_EdgeVisible");
    CGM_CALL(context, RTG_FillColor(DirectColor(context->frame)), "RTG_FillColor");
    CGM_CALL(context, RTG_InteriorStyle(RTG_INTSTYLE_SOLID), "RTG_InteriorStyle");
    const RtgPoint mask[4][2] = {{RtgIntPoint(-32000, -32000), RtgIntPoint(32000, y1)},
                                 {RtgIntPoint(-32000, -32000), RtgIntPoint(x1, 32000)},
                                 {RtgIntPoint(-32000, y2), RtgIntPoint(32000, 32000)},
                                 {RtgIntPoint(x2, -32000), RtgIntPoint(32000, 32000)}};
    for (const auto& r : mask) CGM_CALL(context, RTG_Rectangle(r[0], r[1]), "RTG_Rectangle");
    CGM_CALL(context, RTG_EdgeVisible(RTG_ON), "RTG_EdgeVisible");
    CGM_CALL(context, RTG_EdgeType(1), "RTG_EdgeType");
    CGM_CALL(context, RTG_EdgeWidth(RtgInt(100)), "RTG_EdgeWidth");
    CGM_CALL(context, RTG_EdgeColor(DirectColor(context->border)), "RTG_EdgeColor");
    CGM_CALL(context, RTG_InteriorStyle(RTG_INTSTYLE_EMPTY), "RTG_InteriorStyle");
    CGM_CALL(context, RTG_Rectangle(RtgIntPoint(x1 - 50, y1 - 50), RtgIntPoint(x2 + 50, y2 + 50)),
             "RTG_Rectangle");
    if (context->branding[0]) {
        static const std::uint8_t kBrandBox[3] = {120, 120, 50}, kWhite[3] = {255, 255, 255};
        CGM_CALL(context, RTG_EdgeVisible(RTG_OFF), "RTG_EdgeVisible");
        CGM_CALL(context, RTG_FillColor(DirectColor(kBrandBox)), "RTG_FillColor");
        CGM_CALL(context, RTG_InteriorStyle(RTG_INTSTYLE_SOLID), "RTG_InteriorStyle");
        RTG_Rectangle(RtgIntPoint(x1, y1), RtgIntPoint(x1 + w / 3 + w / 50, y1 + h / 75 + h / 30));
        CGM_CALL(context, RTG_CharExpansion(0.8), "RTG_CharExpansion");
        CGM_CALL(context, RTG_CharSpace(0.0), "RTG_CharSpace");
        CGM_CALL(context, RTG_CharHeight(RtgInt(h / 30)), "RTG_CharHeight");
        CGM_CALL(context, RTG_CharOrient(RtgIntPoint(0, 10), RtgIntPoint(10, 0)), "RTG_CharOrient");
        CGM_CALL(context, RTG_TextPath(RTG_PATH_RIGHT), "RTG_TextPath");
        CGM_CALL(context, RTG_ColorMode(RTG_COLOR_DIRECT), "RTG_ColorMode");
        CGM_CALL(context, RTG_TextColor(DirectColor(kWhite)), "RTG_TextColor");
        RtgRestrictedText text;
        text.width = RtgInt(w / 3);
        text.height = RtgInt(h / 30);
        text.origin = RtgIntPoint(x1 + w / 100, y1 + h / 100);
        text.final = RTG_FINAL;
        text.text = context->branding;
        CGM_CALL(context, RTG_RestrictedText(text), "RTG_RestrictedText");
    }
    CGM_CALL(context, RTG_EndPicture(), "RTG_EndPicture");
    return 0;
}

int WriteMetafile(MapContext* context, int handle)
{
    if (int rc = WriteDescriptor(context)) return rc;
    if (int rc = WriteBackground(context)) return rc;
    HotspotOrderAhead hotspotOrder;
    if (int rc = WriteOverlays(context, handle, hotspotOrder)) return rc;
    CGM_CALL(context, RTG_EndPicture(), "RTG_EndPicture");
    // The branding box is drawn unchecked: a write that fails in it is left
    // for a later call, or the close, to report. The frame (a few elements)
    // is written in this thread, so that such a write fails where it did.
    CGM_CALL(context, RTG_SetBackgroundWrites(handle, RTG_OFF, nullptr), "RTG_SetBackgroundWrites");
    if (int rc = WriteFrame(context)) return rc;
    CGM_CALL(context, RTG_SetBackgroundWrites(handle, RTG_ON, &context->cgmCall), "RTG_SetBackgroundWrites");
    if (int rc = WriteHotspots(context, handle, hotspotOrder)) return rc;
    CGM_CALL(context, RTG_EndMF(), "RTG_EndMF");
    return 0;
}

// The library's writer thread writes a buffer after the call that flushed it
// has returned; the composition would have stopped at that call had the
// write been made there. When one failed, that is the failure reported,
// whatever stopped the composition since (or nothing did): the message
// buffer as it was before the composition, with the call's message (none
// for the text calls, as ever). Waits for the writer first. True when a
// write of the writer thread failed.
bool ReportLateWriteFailure(MapContext* context, int handle, const char* messageBefore)
{
    if (RTG_WaitForWrites(handle) == 0) return false;
    std::memcpy(context->message, messageBefore, sizeof context->message);
    if (const char* call = RTG_GetWriteErrorCall()) CgmCallFailed(context, call);
    return true;
}

} // namespace

// The picture is written to a temporary file beside its name and renamed
// over it only once complete, so that a reader (the web server's cache)
// never sees a torn picture, and a failed or killed run leaves the previous
// picture or none. BEGIN METAFILE still carries the picture's own name.
int ComposeMap(MapContext* context)
{
    // Declared first so that it outlives the library's handle on its stream.
    common::AtomicFile picture;
    std::string error;
    // The library's handles are released on every way out, an exhausted
    // allocation thrown through the composition included: the next run in
    // this process starts the library afresh.
    struct LibrarySession {
        bool terminated = false;
        int terminate()
        {
            terminated = true;
            return RTG_Terminate();
        }
        ~LibrarySession()
        {
            if (!terminated) RTG_Terminate();
        }
    } session;
    if (RTG_Initialize(nullptr, nullptr) != 0) {
        SetMessage(context, "RTG_Initialize Error %d\n", RTG_GetError());
        return 1;
    }
    if (RTG_SetDebug(0) != 0) {
        SetMessage(context, "RTG_SetDebug Error %d\n", RTG_GetError());
        return 1;
    }
    if (!picture.Open(context->outputFile, &error)) {
        // As the library reports a file it cannot open.
        SetMessage(context, "Open failed with error: %d\n", RTG_ERR_OPEN_FILE);
        return 1;
    }
    // The picture's writes are of the library's buffer size, which is not a
    // multiple of the page: its file's pages are prepared ahead of them while
    // the composition begins (the display order is made after this).
    picture.PrepareAhead();
    // Memory that runs out while the picture is drawn ends the run (the run
    // driver turns it into the failure protocol): the library lets go of the
    // picture's stream first, and the temporary file goes with `picture`.
    struct ReleaseOnException {
        int exceptions = std::uncaught_exceptions();
        ~ReleaseOnException()
        {
            if (std::uncaught_exceptions() > exceptions) RTG_Terminate();
        }
    } library;
    // The library's buffer is the only one, as for a file it opens itself:
    // each flush is one write, and a write that fails shows at that flush.
    std::setvbuf(picture.Stream(), nullptr, _IONBF, 0);
    const int handle = RTG_OpenCgmStream(picture.Stream(), context->encoding);
    if (handle < 0) {
        SetMessage(context, "Open failed with error: %d\n", RTG_GetError());
        return 1;
    }
    if (RTG_SetActiveHandle(handle) != 0) {
        SetMessage(context, "SetActiveHandle failed: %d\n", RTG_GetError());
        return 1;
    }
    // The library's flushes are written by its writer thread while the
    // composition goes on; the writes, their sizes and their order are the
    // same. A write that fails there is found later, and reported as the
    // failure of the call that flushed it.
    char messageBefore[sizeof context->message];
    std::memcpy(messageBefore, context->message, sizeof messageBefore);
    if (RTG_SetBackgroundWrites(handle, RTG_ON, &context->cgmCall) != 0)
        return CgmCallFailed(context, "RTG_SetBackgroundWrites");
    // A failure leaves the partial picture with the temporary file.
    int written = 1;
    try {
        written = WriteMetafile(context, handle);
    } catch (...) {
        // An earlier failed write would have ended the composition first.
        if (ReportLateWriteFailure(context, handle, messageBefore)) return 1;
        throw;
    }
    if (ReportLateWriteFailure(context, handle, messageBefore) || written != 0) return 1;
    // The close flushes the last buffer: a write it cannot make (a full
    // disk) leaves its code, as does a flush that failed in the unchecked
    // branding rectangle; either way bytes are missing.
    if (RTG_CloseCgmFile(handle) != 0 || RTG_GetError() == RTG_ERR_WRITE) {
        CgmCallFailed(context, "RTG_CloseCgmFile");
        return 1;
    }
    if (session.terminate() != 0) {
        SetMessage(context, "RTG_Terminate Error %d\n", RTG_GetError());
        return 1;
    }
    // The last bytes reach the file, and the file its name, at the commit:
    // a failure there is the close's, with the system's reason.
    if (!picture.Commit(common::Durability::Rename, &error, &context->replacedPictureRemoval)) {
        SetMessage(context, "RTG_CloseCgmFile failed: %d (%s)\n", RTG_ERR_WRITE, error.c_str());
        return 1;
    }
    return 0;
}

} // namespace output
