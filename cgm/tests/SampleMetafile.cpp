/*
 * Writes a small sample metafile through the RTG calls: a descriptor, then one picture with filled
 * shapes, a line, two texts and a nested hotspot. The element calls take no handle, so they go to
 * whichever handle was made active beforehand, and they must run in metafile order. Attributes
 * such as colour, line width and character height are state that stays in force until set again,
 * so moving a call can change elements further down. Each step returns 0 or the first nonzero
 * status, which travels up to the caller.
 */
#include "SampleMetafile.h"

#include "CgmTestSupport.h"
#include "cgm/Rtg.h"

namespace rtgtest {
namespace {

// Evaluates the call once and leaves the enclosing function with its status if that is nonzero, so
// it fits only functions returning int. An early return skips the matching end calls, leaving a
// picture or structure open. The do/while makes it a single statement, usable under an unbraced
// if.
#define RTG_CHECK(call)                                                                                      \
    do {                                                                                                     \
        if (int status_ = (call)) return status_;                                                            \
    } while (0)

} // namespace

// Begins the metafile and leaves it open: the caller adds pictures and ends it with RTG_EndMF. The
// encoding must be the one the active handle was opened with, because it decides how the
// precisions are expressed.
int writeDescriptor(int encoding, const char* fileName)
{
    // Binary precisions are given as bit counts, clear text ones as value limits. Colour shows the
    // match: 8 bits hold 0 to 255, and the clear text branch passes 255.
    const bool binary = encoding == RTG_ENCODING_BINARY;
    RTG_CHECK(RTG_BeginMF(fileName));
    RTG_CHECK(RTG_MFVersion(4));
    RTG_CHECK(RTG_MFDescription("Data Created by Plenvia Web Map"));
    const int32_t rows[] = {
        RTG_EL_DRAWINGSET,     RTG_EL_BEGMFDEFAULTS, RTG_EL_ENDMFDEFAULTS,  RTG_EL_COLRINDEXPREC,
        RTG_EL_MAXCOLRINDEX,   RTG_EL_INTEGERPREC,   RTG_EL_REALPREC,       RTG_EL_INDEXPREC,
        RTG_EL_COLRPREC,       RTG_EL_COLRVALUEEXT,  RTG_EL_FONTLIST,       RTG_EL_CHARSETLIST,
        RTG_EL_CHARCODING,     RTG_EL_SCALEMODE,     RTG_EL_COLRMODE,       RTG_EL_LINEWIDTHMODE,
        RTG_EL_MARKERSIZEMODE, RTG_EL_EDGEWIDTHMODE, RTG_EL_VDCINTEGERPREC,
    };
    // The count is written by hand and must follow the array: too small drops entries, too large
    // reads past its end.
    RTG_CHECK(RTG_MFElementList({19, rows}));
    RTG_CHECK(RTG_VdcType(RTG_VDC_INTEGER));
    RTG_CHECK(binary ? RTG_IntegerPrec(RTG_EL_INTEGERPREC, 16, 0)
                     : RTG_IntegerPrec(RTG_EL_INTEGERPREC, -32767, 32767));
    RTG_CHECK(binary ? RTG_RealPrec(RTG_EL_REALPREC, 1, 16, 16)
                     : RTG_RealPrec(RTG_EL_REALPREC, -32767.0, 32767.0, 5));
    RTG_CHECK(binary ? RTG_IndexPrec(16, 0) : RTG_IndexPrec(0, 255));
    RTG_CHECK(RTG_ColorPrec(binary ? 8 : 255));
    RTG_CHECK(RTG_ColorIndexPrec(binary ? 8 : 255));
    RTG_CHECK(RTG_MaxColorIndex(255));
    RTG_CHECK(RTG_BeginMFDefaults());
    RTG_CHECK(binary ? RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, 16, 0)
                     : RTG_IntegerPrec(RTG_EL_VDCINTEGERPREC, -32767, 32767));
    // Corners of ±32000 stay inside the 16-bit, or ±32767, coordinate range declared just above.
    RTG_CHECK(RTG_VdcExtent(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000)));
    RTG_CHECK(RTG_EndMFDefaults());
    const char* fonts[] = {"novagraf/LEROY_NF", "novagraf/LEROY_NF/monospaced", "novagraf/JOE_BLOW",
                           "novagraf/JOE_BLOW/monospaced"};
    RTG_CHECK(RTG_FontList({4, fonts}));
    const int32_t lowest[3] = {0, 0, 0}, highest[3] = {255, 255, 255};
    RTG_CHECK(RTG_ColorExtent(lowest, highest));
    return 0;
}

// Opens a picture, enters its body and sets default attributes; the caller draws and then calls
// RTG_EndPicture. The three components are the background colour, from 0 to 255 as the
// descriptor's colour extent declares.
int writePictureStart(const char* name, int red, int green, int blue)
{
    RTG_CHECK(RTG_BeginPicture(name));
    RTG_CHECK(RTG_ScaleMode(RTG_SCALE_METRIC, 0.05));
    RTG_CHECK(RTG_BackColor(directColor(red, green, blue)));
    const int32_t types[] = {RTG_ASF_ALL}, values[] = {RTG_ASF_INDIV};
    RTG_CHECK(RTG_AsfList({1, types, values}));
    RTG_CHECK(RTG_BeginPictureBody());
    RTG_CHECK(RTG_TextPrec(RTG_TEXTPREC_STROKE));
    // Absolute mode makes widths lengths in VDC units, so the 100 set below is a length and not a
    // multiple of a nominal width.
    RTG_CHECK(RTG_LineWidthMode(RTG_MODE_ABSOLUTE));
    RTG_CHECK(RTG_EdgeWidthMode(RTG_MODE_ABSOLUTE));
    RTG_CHECK(RTG_MarkerSizeMode(RTG_MODE_ABSOLUTE));
    RTG_CHECK(RTG_ColorMode(RTG_COLOR_DIRECT));
    RTG_CHECK(RTG_InteriorStyle(RTG_INTSTYLE_SOLID));
    // Edges start visible and black, so a filled shape gets an outline unless the caller turns
    // them off.
    RTG_CHECK(RTG_EdgeVisible(RTG_ON));
    RTG_CHECK(RTG_EdgeType(1));
    RTG_CHECK(RTG_LineType(1));
    RTG_CHECK(RTG_EdgeWidth(RtgInt(100)));
    RTG_CHECK(RTG_LineWidth(RtgInt(100)));
    const RtgColor black = directColor(0, 0, 0);
    RTG_CHECK(RTG_FillColor(black));
    RTG_CHECK(RTG_EdgeColor(black));
    RTG_CHECK(RTG_LineColor(black));
    RTG_CHECK(RTG_TextColor(black));
    return 0;
}

namespace {

// Draws in painter's order: the white ground comes first because it would cover anything drawn
// before it. Edges are switched off for the plain shapes and come back only for the hotspot
// polygon.
int writeSamplePicture()
{
    using L = SampleLayout;
    RTG_CHECK(writePictureStart("S1:type:overlay", 255, 255, 255));

    // White ground over the whole extent, as the background picture has it.
    RTG_CHECK(RTG_EdgeVisible(RTG_OFF));
    RTG_CHECK(RTG_FillColor(directColor(255, 255, 255)));
    RTG_CHECK(RTG_Rectangle(RtgIntPoint(-32000, -32000), RtgIntPoint(32000, 32000)));

    RTG_CHECK(RTG_FillColor(directColor(255, 0, 0)));
    // Corners run around the outline, not row by row; swapping the last two would make it cross
    // itself. The polygon closes itself, so the first corner is not repeated.
    const RtgPoint square[] = {
        RtgIntPoint(L::polygonX1, L::polygonY1), RtgIntPoint(L::polygonX2, L::polygonY1),
        RtgIntPoint(L::polygonX2, L::polygonY2), RtgIntPoint(L::polygonX1, L::polygonY2)};
    RTG_CHECK(RTG_Polygon({4, square}));

    RTG_CHECK(RTG_FillColor(directColor(0, 0, 255)));
    RTG_CHECK(RTG_Rectangle(RtgIntPoint(L::rectX1, L::rectY1), RtgIntPoint(L::rectX2, L::rectY2)));

    RTG_CHECK(RTG_FillColor(directColor(0, 160, 0)));
    // Takes the centre and the end points of two radii. One is offset only in x and the other only
    // in y, so the ellipse's axes are parallel to the coordinate axes.
    RTG_CHECK(RTG_Ellipse(RtgIntPoint(L::ellipseX, L::ellipseY),
                          RtgIntPoint(L::ellipseX + L::ellipseRx, L::ellipseY),
                          RtgIntPoint(L::ellipseX, L::ellipseY + L::ellipseRy)));

    RTG_CHECK(RTG_LineColor(directColor(255, 0, 255)));
    RTG_CHECK(RTG_LineWidth(RtgInt(L::lineWidth)));
    // The middle point lies on the same y as the ends, so three points still give one straight
    // line.
    const RtgPoint line[] = {RtgIntPoint(L::lineX1, L::lineY),
                             RtgIntPoint((L::lineX1 + L::lineX2) / 2, L::lineY),
                             RtgIntPoint(L::lineX2, L::lineY)};
    RTG_CHECK(RTG_Line({3, line}));

    // Text: black, left/bottom aligned, upright.
    RTG_CHECK(RTG_TextColor(directColor(0, 0, 0)));
    RTG_CHECK(RTG_CharHeight(RtgInt(L::textHeight)));
    RtgTextAlignment align;
    align.horizontal = RTG_HALIGN_LEFT;
    align.vertical = RTG_VALIGN_BOTTOM;
    RTG_CHECK(RTG_TextAlign(align));
    RTG_CHECK(RTG_TextPath(RTG_PATH_RIGHT));
    // Up vector first, then base vector: (0, 100) with (100, 0) is upright text running to the
    // right.
    RTG_CHECK(RTG_CharOrient(RtgIntPoint(0, 100), RtgIntPoint(100, 0)));
    RtgText text;
    text.origin = RtgIntPoint(L::textX, L::textY);
    text.text = "Plenvia 'map'";
    RTG_CHECK(RTG_Text(text));

    // Branding-style restricted text.
    RTG_CHECK(RTG_CharExpansion(0.8));
    RTG_CHECK(RTG_CharSpace(0.0));
    // Shorter vectors, but the same directions and equal lengths as before, so the text stays
    // upright. Alignment, path, colour and character height carry over from the first text.
    RTG_CHECK(RTG_CharOrient(RtgIntPoint(0, 10), RtgIntPoint(10, 0)));
    RtgRestrictedText brand;
    brand.width = RtgInt(L::brandWidth);
    brand.height = RtgInt(L::textHeight);
    brand.origin = RtgIntPoint(L::brandX, L::brandY);
    brand.text = "Brand \"x\"";
    RTG_CHECK(RTG_RestrictedText(brand));

    // A hotspot: "Hotspot" structure holding an empty "Link" structure and,
    // in its body, a filled polygon.
    RTG_CHECK(RTG_BeginStructure({"H0", "Hotspot", RTG_INHERIT_STLIST}));
    int32_t one = 1;
    // The attribute keeps a pointer to the value, so the variable has to live until the call that
    // writes it returns.
    RtgAttribute active{"IsActive", {RTG_SDR_I, 1, 0, &one}};
    RTG_CHECK(RTG_StructureAttribute(active));
    RTG_CHECK(RTG_BeginStructure({"H0", "Link", RTG_INHERIT_STLIST}));
    const char* url[] = {"openurl \"http://example.org/feature?id=42\""};
    RtgAttribute actions{"Actions", {RTG_SDR_SF, 1, 0, url}};
    RTG_CHECK(RTG_StructureAttribute(actions));
    // Begin and end calls pair up by nesting: this body and the next end belong to the inner
    // "Link", the following body and end to the outer "Hotspot". Attributes go before the body of
    // their structure.
    RTG_CHECK(RTG_BeginStructureBody());
    RTG_CHECK(RTG_EndStructure());
    RTG_CHECK(RTG_BeginStructureBody());
    RTG_CHECK(RTG_FillColor(directColor(0, 200, 200)));
    RTG_CHECK(RTG_EdgeVisible(RTG_ON));
    RTG_CHECK(RTG_EdgeColor(directColor(0, 0, 0)));
    const RtgPoint hot[] = {RtgIntPoint(L::hotX1, L::hotY1), RtgIntPoint(L::hotX2, L::hotY1),
                            RtgIntPoint(L::hotX2, L::hotY2), RtgIntPoint(L::hotX1, L::hotY2)};
    RTG_CHECK(RTG_Polygon({4, hot}));
    RTG_CHECK(RTG_EndStructure());

    RTG_CHECK(RTG_EndPicture());
    return 0;
}

} // namespace

// Returns 0 on success. The path serves both as the file to open and as the metafile's name.
int writeSampleMetafile(const std::string& path, int encoding)
{
    RTG_Initialize(nullptr, nullptr);
    int handle = RTG_OpenCgmFile(path.c_str(), encoding);
    if (handle < 0) {
        RTG_Terminate();
        return RTG_GetError();
    }
    // After a failure the remaining writing steps are skipped, but closing and terminating still
    // happen.
    int status = RTG_SetActiveHandle(handle);
    if (!status) status = writeDescriptor(encoding, path.c_str());
    if (!status) status = writeSamplePicture();
    if (!status) status = RTG_EndMF();
    int closed = RTG_CloseCgmFile(handle);
    RTG_Terminate();
    // The first writing error wins; a close error is returned only when all the writing succeeded.
    // If the descriptor gives 5, the result is 5 whatever the close returns.
    return status ? status : closed;
}

} // namespace rtgtest
