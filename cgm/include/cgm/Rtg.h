// Public interface of the CGM writer library (prefix RTG_).
//
// The library writes CGM metafiles (ISO/IEC 8632, version 4 elements) in the
// binary encoding (8632-3) or the clear-text encoding (8632-4). It keeps up to
// ten open output files ("handles"); element operations write one element to
// the active handle. It knows nothing of maps.
//
// Error model: every operation returns 0 on success and a non-zero value on
// failure (RTG_OpenCgmFile returns a handle or -1). The code of the most recent
// failure is kept for RTG_GetError (-1 when nothing failed since
// RTG_Initialize). A failing element operation leaves what it already wrote in
// the output; nothing is undone. The library state is process-wide and not
// thread-safe: one thread makes the calls (a handle's writer thread, see
// RTG_SetBackgroundWrites, only writes the buffers it is handed), except
// that other threads may make element operations on recordings of their own
// (RTG_OpenCgmRecording) while it waits.
//
// Ownership: every pointer argument is borrowed for the duration of the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------
// Constants

// Encodings of RTG_OpenCgmFile.
enum : int {
    RTG_ENCODING_BINARY = 2,    // ISO/IEC 8632-3
    RTG_ENCODING_CLEARTEXT = 3, // ISO/IEC 8632-4
};

constexpr int RTG_MAX_HANDLES = 10;

// Error codes left for RTG_GetError.
enum : int {
    RTG_ERR_NONE = -1,             // nothing failed since RTG_Initialize
    RTG_ERR_DEBUG_LEVEL = 3000,    // RTG_SetDebug level outside 0..7
    RTG_ERR_NO_MEMORY = 3001,      // memory could not be allocated
    RTG_ERR_OPEN_FILE = 3002,      // the output file could not be opened
    RTG_ERR_WRITE = 3003,          // a flush wrote fewer bytes than it should
    RTG_ERR_ENCODING = 3004,       // encoding other than 2 or 3
    RTG_ERR_NO_FREE_HANDLE = 3005, // all 10 handle slots are in use
    RTG_ERR_HANDLE_RANGE = 3006,   // handle number outside 0..9
    RTG_ERR_HANDLE_EMPTY = 3007,   // slot empty / no stream or buffer / no active handle
    RTG_ERR_PRECISION = 3008,      // precision code outside 0..3 (internal)
    RTG_ERR_LENGTH = 3009,         // parameters do not fit in the declared length
    RTG_ERR_REAL_FORMAT = 3010,    // real format outside 0..3 (internal)
    RTG_ERR_FORMAT_INTEGER = 3011, // an integer could not be formatted as text
    RTG_ERR_FORMAT_REAL = 3012,    // a real could not be formatted as text
    RTG_ERR_ENUM = 3013,           // enumerated argument or element row out of range
    RTG_ERR_DEFAULTS_FULL = 3014,  // the metafile defaults exceed 512 bytes
    RTG_ERR_EMPTY_LIST = 3016,     // empty element list, font list or ASF list
    RTG_ERR_DATA_TYPE = 3017,      // structure attribute data type not 1..6 or 8..22
};

// Rows of the element table, in table order. The element list of
// RTG_MFElementList and the element argument of RTG_IntegerPrec and
// RTG_RealPrec are rows of this table.
enum RtgElement : int {
    RTG_EL_LINE,
    RTG_EL_POLYGON,
    RTG_EL_TEXT,
    RTG_EL_RESTRTEXT,
    RTG_EL_ELLIPSE,
    RTG_EL_ELLIPARC,
    RTG_EL_LINETYPE,
    RTG_EL_LINEWIDTH,
    RTG_EL_LINECOLR,
    RTG_EL_INTSTYLE,
    RTG_EL_FILLCOLR,
    RTG_EL_EDGECOLR,
    RTG_EL_BEGMF,
    RTG_EL_ENDMF,
    RTG_EL_BEGPIC,
    RTG_EL_BEGPICBODY,
    RTG_EL_ENDPIC,
    RTG_EL_MFVERSION,
    RTG_EL_MFDESC,
    RTG_EL_VDCTYPE,
    RTG_EL_INTEGERPREC,
    RTG_EL_REALPREC,
    RTG_EL_INDEXPREC,
    RTG_EL_COLRPREC,
    RTG_EL_COLRINDEXPREC,
    RTG_EL_MAXCOLRINDEX,
    RTG_EL_COLRVALUEEXT,
    RTG_EL_MFELEMLIST,
    RTG_EL_BEGMFDEFAULTS,
    RTG_EL_ENDMFDEFAULTS,
    RTG_EL_FONTLIST,
    RTG_EL_CHARSETLIST,
    RTG_EL_CHARCODING,
    RTG_EL_SCALEMODE,
    RTG_EL_COLRMODE,
    RTG_EL_LINEWIDTHMODE,
    RTG_EL_MARKERSIZEMODE,
    RTG_EL_EDGEWIDTHMODE,
    RTG_EL_VDCEXT,
    RTG_EL_BACKCOLR,
    RTG_EL_VDCINTEGERPREC,
    RTG_EL_VDCREALPREC,
    RTG_EL_AUXCOLR,
    RTG_EL_TRANSPARENCY,
    RTG_EL_CLIPRECT,
    RTG_EL_CLIP,
    RTG_EL_INCRLINE,
    RTG_EL_DISJTLINE,
    RTG_EL_INCRDISJTLINE,
    RTG_EL_MARKER,
    RTG_EL_INCRMARKER,
    RTG_EL_APNDTEXT,
    RTG_EL_INCRPOLYGON,
    RTG_EL_POLYGONSET,
    RTG_EL_INCRPOLYGONSET,
    RTG_EL_CELLARRAY,
    RTG_EL_GDP,
    RTG_EL_RECT,
    RTG_EL_CIRCLE,
    RTG_EL_ARC3PT,
    RTG_EL_ARC3PTCLOSE,
    RTG_EL_ARCCTR,
    RTG_EL_ARCCTRCLOSE,
    RTG_EL_ELLIPARCCLOSE,
    RTG_EL_LINEINDEX,
    RTG_EL_MARKERINDEX,
    RTG_EL_MARKERTYPE,
    RTG_EL_MARKERSIZE,
    RTG_EL_MARKERCOLR,
    RTG_EL_TEXTINDEX,
    RTG_EL_TEXTFONTINDEX,
    RTG_EL_TEXTPREC,
    RTG_EL_CHAREXPAN,
    RTG_EL_CHARSPACE,
    RTG_EL_TEXTCOLR,
    RTG_EL_CHARHEIGHT,
    RTG_EL_CHARORI,
    RTG_EL_TEXTPATH,
    RTG_EL_TEXTALIGN,
    RTG_EL_CHARSETINDEX,
    RTG_EL_ALTCHARSETINDEX,
    RTG_EL_FILLINDEX,
    RTG_EL_HATCHINDEX,
    RTG_EL_PATINDEX,
    RTG_EL_EDGEINDEX,
    RTG_EL_EDGETYPE,
    RTG_EL_EDGEWIDTH,
    RTG_EL_EDGEVIS,
    RTG_EL_FILLREFPT,
    RTG_EL_PATTABLE,
    RTG_EL_PATSIZE,
    RTG_EL_COLRTABLE,
    RTG_EL_ASF,
    RTG_EL_ESCAPE,
    RTG_EL_MESSAGE,
    RTG_EL_APPLDATA,
    RTG_EL_DRAWINGSET,
    RTG_EL_DRAWINGPLUS,
    RTG_EL_NOOP,
    RTG_EL_BEGAPS,
    RTG_EL_BEGAPSBODY,
    RTG_EL_ENDAPS,
    RTG_EL_APSATTR,
    RTG_EL_BEGTILEARRAY,
    RTG_EL_ENDTILEARRAY,
    RTG_EL_BITONALTILE,
    RTG_EL_TILE,
    RTG_EL_TRANSPCELLCOLR,
    RTG_EL_ARCCTRREV,
    RTG_EL_CONNEDGE,
    RTG_EL_HYPERBARC,
    RTG_EL_PARABARC,
    RTG_EL_NUB,
    RTG_EL_NURB,
    RTG_EL_POLYBEZIER,
    RTG_EL_SYMBOL,
    RTG_EL_BEGSEG,
    RTG_EL_ENDSEG,
    RTG_EL_BEGFIGURE,
    RTG_EL_ENDFIGURE,
    RTG_EL_BEGPROTREGION,
    RTG_EL_ENDPROTREGION,
    RTG_EL_BEGCOMPOLINE,
    RTG_EL_ENDCOMPOLINE,
    RTG_EL_BEGCOMPOTEXTPATH,
    RTG_EL_ENDCOMPOTEXTPATH,
    RTG_EL_NAMEPREC,
    RTG_EL_MAXVDCEXT,
    RTG_EL_SEGPRIEXT,
    RTG_EL_COLRMODEL,
    RTG_EL_COLRCALIB,
    RTG_EL_FONTPROP,
    RTG_EL_GLYPHMAP,
    RTG_EL_SYMBOLLIST,
    RTG_EL_DEVVP,
    RTG_EL_DEVVPMODE,
    RTG_EL_DEVVPMAP,
    RTG_EL_LINEREP,
    RTG_EL_MARKERREP,
    RTG_EL_TEXTREP,
    RTG_EL_FILLREP,
    RTG_EL_EDGEREP,
    RTG_EL_INTSTYLEMODE,
    RTG_EL_LINEEDGETYPEDEF,
    RTG_EL_HATCHSTYLEDEF,
    RTG_EL_GEOPATDEF,
    RTG_EL_LINECLIPMODE,
    RTG_EL_MARKERCLIPMODE,
    RTG_EL_EDGECLIPMODE,
    RTG_EL_NEWREGION,
    RTG_EL_SAVEPRIMCONT,
    RTG_EL_RESPRIMCONT,
    RTG_EL_PROTREGION,
    RTG_EL_GENTEXTPATHMODE,
    RTG_EL_MITRELIMIT,
    RTG_EL_PICKID,
    RTG_EL_LINECAP,
    RTG_EL_LINEJOIN,
    RTG_EL_LINETYPECONT,
    RTG_EL_LINETYPEINITOFFSET,
    RTG_EL_TEXTSCORETYPE,
    RTG_EL_RESTRTEXTTYPE,
    RTG_EL_INTERPINT,
    RTG_EL_EDGECAP,
    RTG_EL_EDGEJOIN,
    RTG_EL_EDGETYPECONT,
    RTG_EL_EDGETYPEINITOFFSET,
    RTG_EL_SYMBOLINDEX,
    RTG_EL_SYMBOLCOLR,
    RTG_EL_SYMBOLSIZE,
    RTG_EL_SYMBOLORI,
    RTG_EL_COPYSEG,
    RTG_EL_INHFILTER,
    RTG_EL_CLIPINH,
    RTG_EL_SEGTRAN,
    RTG_EL_SEGHIGHL,
    RTG_EL_SEGDISPPRI,
    RTG_EL_SEGPICKPRI,
    RTG_EL_PICDIR,
    RTG_EL_APSDIR,
    RTG_EL_VERSION2,
    RTG_EL_EXTDPRIM,
    RTG_EL_VERSION2GKSM,
    RTG_EL_VERSION3,
    RTG_EL_VERSION4,
    RTG_EL_OBSAPSATTR,
    RTG_ELEMENT_COUNT // 186
};

// Enumerated arguments: each is the position in the element's keyword list.
enum : int { RTG_VDC_INTEGER = 0, RTG_VDC_REAL = 1 };
enum : int { RTG_SCALE_ABSTRACT = 0, RTG_SCALE_METRIC = 1 };
enum : int { RTG_COLOR_INDEXED = 0, RTG_COLOR_DIRECT = 1 };
enum : int { RTG_MODE_ABSOLUTE = 0, RTG_MODE_SCALED = 1 };
enum : int { RTG_OFF = 0, RTG_ON = 1 };
enum : int { RTG_NOTFINAL = 0, RTG_FINAL = 1 };
enum : int { RTG_TEXTPREC_STRING = 0, RTG_TEXTPREC_CHAR = 1, RTG_TEXTPREC_STROKE = 2 };
enum : int { RTG_PATH_RIGHT = 0, RTG_PATH_LEFT = 1, RTG_PATH_UP = 2, RTG_PATH_DOWN = 3 };
enum : int {
    RTG_HALIGN_NORMHORIZ = 0,
    RTG_HALIGN_LEFT = 1,
    RTG_HALIGN_CTR = 2,
    RTG_HALIGN_RIGHT = 3,
    RTG_HALIGN_CONTHORIZ = 4,
};
enum : int {
    RTG_VALIGN_NORMVERT = 0,
    RTG_VALIGN_TOP = 1,
    RTG_VALIGN_CAP = 2,
    RTG_VALIGN_HALF = 3,
    RTG_VALIGN_BASE = 4,
    RTG_VALIGN_BOTTOM = 5,
    RTG_VALIGN_CONTVERT = 6,
};
enum : int {
    RTG_INTSTYLE_HOLLOW = 0,
    RTG_INTSTYLE_SOLID = 1,
    RTG_INTSTYLE_PAT = 2,
    RTG_INTSTYLE_HATCH = 3,
    RTG_INTSTYLE_EMPTY = 4,
};
enum : int { RTG_INHERIT_STLIST = 0, RTG_INHERIT_PIC = 1 };
enum : int { RTG_REAL_FLOATING = 0, RTG_REAL_FIXED = 1 };

// Aspect source flag types (0..17 in ISO 8632 order, 18..23 pseudo types)
// and values.
enum : int {
    RTG_ASF_LINETYPE,
    RTG_ASF_LINEWIDTH,
    RTG_ASF_LINECOLR,
    RTG_ASF_MARKERTYPE,
    RTG_ASF_MARKERSIZE,
    RTG_ASF_MARKERCOLR,
    RTG_ASF_TEXTFONTINDEX,
    RTG_ASF_TEXTPREC,
    RTG_ASF_CHAREXPAN,
    RTG_ASF_CHARSPACE,
    RTG_ASF_TEXTCOLR,
    RTG_ASF_INTSTYLE,
    RTG_ASF_FILLCOLR,
    RTG_ASF_HATCHINDEX,
    RTG_ASF_PATINDEX,
    RTG_ASF_EDGETYPE,
    RTG_ASF_EDGEWIDTH,
    RTG_ASF_EDGECOLR,
    RTG_ASF_ALL,
    RTG_ASF_ALLLINE,
    RTG_ASF_ALLMARKER,
    RTG_ASF_ALLTEXT,
    RTG_ASF_ALLFILL,
    RTG_ASF_ALLEDGE,
};
enum : int { RTG_ASF_INDIV = 0, RTG_ASF_BUNDLED = 1 };

// Data types of a structured data record entry (ISO 8632 numbering).
enum : int {
    RTG_SDR_SDR = 1,
    RTG_SDR_CI = 2,
    RTG_SDR_CD = 3,
    RTG_SDR_N = 4,
    RTG_SDR_E = 5,
    RTG_SDR_I = 6,
    RTG_SDR_IF8 = 8,
    RTG_SDR_IF16 = 9,
    RTG_SDR_IF32 = 10,
    RTG_SDR_IX = 11,
    RTG_SDR_R = 12,
    RTG_SDR_S = 13,
    RTG_SDR_SF = 14,
    RTG_SDR_VC = 15,
    RTG_SDR_VDC = 16,
    RTG_SDR_CCO = 17,
    RTG_SDR_UI8 = 18,
    RTG_SDR_UI32 = 19,
    RTG_SDR_BS = 20,
    RTG_SDR_CL = 21,
    RTG_SDR_UI16 = 22,
};

// ---------------------------------------------------------------------------
// Argument records

// Colour: indexed uses value[0] as the colour index; direct uses the three
// values as red, green and blue. The handle's colour selection mode is not
// consulted.
struct RtgColor {
    int32_t direct = 0; // 0 = indexed, 1 = direct
    int32_t value[3] = {0, 0, 0};
};

// One 8-byte value slot: a VDC (integer in i for an integer VDC type, a double
// in r for a real VDC type) or, for a scaled width, a real in r.
union RtgValue {
    int32_t i;
    double r;
};

inline RtgValue RtgInt(int32_t v)
{
    RtgValue s{};
    s.r = 0.0;
    s.i = v;
    return s;
}
inline RtgValue RtgReal(double v)
{
    RtgValue s{};
    s.r = v;
    return s;
}

// Value-initialized slots are all zero bytes (x.i == 0, or x.r == 0.0).
struct RtgPoint {
    RtgValue x{};
    RtgValue y{};
};

inline RtgPoint RtgIntPoint(int32_t x, int32_t y)
{
    return {RtgInt(x), RtgInt(y)};
}
inline RtgPoint RtgRealPoint(double x, double y)
{
    return {RtgReal(x), RtgReal(y)};
}

struct RtgPointList {
    int32_t count = 0;
    const RtgPoint* points = nullptr;
};

struct RtgText {
    RtgPoint origin{};
    int32_t final = RTG_FINAL; // 0 = not final, 1 = final
    const char* text = "";
};

struct RtgRestrictedText {
    RtgValue width{};
    RtgValue height{};
    RtgPoint origin{};
    int32_t final = RTG_FINAL;
    const char* text = "";
};

struct RtgTextAlignment {
    int32_t horizontal = RTG_HALIGN_NORMHORIZ; // 0..4
    int32_t vertical = RTG_VALIGN_NORMVERT;    // 0..6
    double continuousHorizontal = 0.0;
    double continuousVertical = 0.0;
};

struct RtgAsfList {
    int32_t count = 0;
    const int32_t* types = nullptr;  // 0..23
    const int32_t* values = nullptr; // 0 = INDIV, 1 = BUNDLED
};

struct RtgFontList {
    int32_t count = 0;
    const char* const* names = nullptr;
};

struct RtgElementList {
    int32_t count = 0;
    const int32_t* rows = nullptr; // RtgElement rows
};

struct RtgStructure {
    const char* identifier = "";
    const char* type = "";
    int32_t inheritance = RTG_INHERIT_STLIST; // 0 = STLIST, 1 = PIC
};

// One entry of a structured data record. values points to `count` values:
// nested RtgDataRecordEntry for type 1, three int32_t per value for CD,
// double for R, const char* for S and SF, RtgValue slots for VDC, int32_t for
// all other types. scratch is filled by the library.
struct RtgDataRecordEntry {
    int32_t dataType = RTG_SDR_I;
    int32_t count = 0;
    int32_t scratch = 0;
    const void* values = nullptr;
};

struct RtgAttribute {
    const char* attributeType = "";
    RtgDataRecordEntry entry;
};

// Optional memory callbacks of RTG_Initialize.
using RtgAllocate = void* (*)(size_t bytes);
using RtgRelease = void (*)(void* block);

// ---------------------------------------------------------------------------
// Library state and handles

int RTG_Initialize(RtgAllocate allocate, RtgRelease release);
int RTG_Terminate();
int RTG_SetDebug(int level);
int RTG_OpenCgmFile(const char* path, int encoding);
// As RTG_OpenCgmFile, on a stream the caller opened and keeps (a temporary
// file it renames over the picture once complete, say): the library writes
// to it, and RTG_CloseCgmFile and RTG_Terminate flush into it but never
// close it. The caller's own flush and close then tell whether every byte
// reached the file.
int RTG_OpenCgmStream(FILE* stream, int encoding);
int RTG_SetActiveHandle(int handle);
int RTG_CloseCgmFile(int handle);
int RTG_GetError();

// Background writes. With RTG_ON the handle's flushes are written by a writer
// thread of the handle's own while the caller goes on encoding: the same
// buffers, flushed by the same rules, each written with one fwrite in the
// order they were flushed, only from another thread (the caller waits when
// the thread is a few buffers behind). The thread starts at the first flush
// and ends when the handle is closed; when it cannot be had (no memory, no
// thread) the handle writes its flushes itself. RTG_CloseCgmFile and
// RTG_Terminate wait for the thread before the closing flush. RTG_OFF waits
// for the thread and writes the following flushes in the caller's thread
// again.
//
// A write of the thread fails after the call that flushed it has returned.
// At each flush the library reads *callName (when callName is not null), in
// the caller's thread, and keeps that name with the buffer: a caller that
// stores there the name of each call it makes learns which of its calls a
// failed write belongs to, from RTG_GetWriteErrorCall. Nothing is written
// after a failed write; the next flush (and so the element operation that
// makes it), RTG_WaitForWrites, RTG_SetBackgroundWrites(RTG_OFF) and the
// close fail with RTG_ERR_WRITE. callName is kept until RTG_OFF or the close,
// and the names it points to must live as long.
int RTG_SetBackgroundWrites(int handle, int on, const char* const* callName);
// Waits until the writer thread has written every buffer flushed so far; 0,
// or RTG_ERR_WRITE when a write of the thread failed. 0 for a handle without
// a writer thread.
int RTG_WaitForWrites(int handle);
// The name read at the flush whose write failed in the writer thread, when
// the last RTG_ERR_WRITE came from such a write; nullptr when no write of a
// writer thread failed since RTG_Initialize, or no name was given.
const char* RTG_GetWriteErrorCall();

// Recordings: element operations made on other threads and written later,
// in order, through the file's handle.
//
// A recording is a handle in the encoding and the element state (precisions,
// modes) of handle `like`, opened after its descriptor, that keeps what its
// element operations write, and where each write began, instead of writing
// a file; `callName`, as for RTG_SetBackgroundWrites, is read at each write
// to name the call it belongs to. Opening and closing recordings is the
// caller's; a thread that makes element operations on one first names it
// with RTG_SetThreadHandle (its operations then go there, and RTG_GetError
// gives that thread's own last error). Element operations that put an
// element straight into the output buffer make their writes one by one in a
// recording, so it holds the writes the file's handle would have made.
// -1 when `like` is not open (or is a recording), no slot is free or memory
// is short.
int RTG_OpenCgmRecording(int like, const char* const* callName);
// The calling thread's element operations go to `handle` from now on; -1
// gives them back to the active handle. 3006/3007 for a bad handle.
int RTG_SetThreadHandle(int handle);
// Writes what `recording` holds through `target`'s output buffer, with the
// flushes its writes would have made there one after the other, and empties
// the recording. A flush that fails is reported as a write failure of the
// recorded call that made it (RTG_GetWriteErrorCall names it); 0 or
// RTG_ERR_WRITE, 3006/3007 for bad handles.
int RTG_WriteRecording(int target, int recording);

// ---------------------------------------------------------------------------
// Element operations; each writes to the active handle. With no active handle
// they fail with RTG_ERR_HANDLE_EMPTY.

// Delimiters
int RTG_BeginMF(const char* name);
int RTG_EndMF();
int RTG_BeginPicture(const char* name);
int RTG_BeginPictureBody();
int RTG_EndPicture();
int RTG_BeginStructure(const RtgStructure& structure);
int RTG_BeginStructureBody();
int RTG_EndStructure();

// Metafile descriptor
int RTG_MFVersion(int32_t version);
int RTG_MFDescription(const char* description);
int RTG_VdcType(int type);
// element is RTG_EL_INTEGERPREC or RTG_EL_VDCINTEGERPREC. Binary writes a
// (bits); clear text writes a and b (least and greatest value).
int RTG_IntegerPrec(int element, int32_t a, int32_t b);
// element is RTG_EL_REALPREC or RTG_EL_VDCREALPREC. Binary writes the form
// (a truncated: 0 floating, 1 fixed), b truncated and c; clear text writes a,
// b (least and greatest value) and c (digits).
int RTG_RealPrec(int element, double a, double b, int32_t c);
int RTG_IndexPrec(int32_t a, int32_t b);
int RTG_ColorPrec(int32_t n);
int RTG_ColorIndexPrec(int32_t n);
int RTG_MaxColorIndex(int32_t n);
int RTG_ColorExtent(const int32_t lowest[3], const int32_t highest[3]);
int RTG_MFElementList(const RtgElementList& list);
int RTG_BeginMFDefaults();
int RTG_EndMFDefaults();
int RTG_FontList(const RtgFontList& fonts);

// Picture descriptor
int RTG_ScaleMode(int mode, double factor);
int RTG_ColorMode(int mode);
int RTG_LineWidthMode(int mode);
int RTG_MarkerSizeMode(int mode);
int RTG_EdgeWidthMode(int mode);
int RTG_VdcExtent(const RtgPoint& first, const RtgPoint& second);
int RTG_BackColor(const RtgColor& color);

// Graphical primitives
int RTG_Line(const RtgPointList& points);
int RTG_Text(const RtgText& text);
int RTG_RestrictedText(const RtgRestrictedText& text);
int RTG_Polygon(const RtgPointList& points);
int RTG_Rectangle(const RtgPoint& first, const RtgPoint& second);
int RTG_Ellipse(const RtgPoint& centre, const RtgPoint& firstConjugate, const RtgPoint& secondConjugate);

// Attributes
int RTG_LineType(int32_t type);
int RTG_LineWidth(const RtgValue& width);
int RTG_LineColor(const RtgColor& color);
int RTG_TextPrec(int precision);
int RTG_CharExpansion(double factor);
int RTG_CharSpace(double spacing);
int RTG_TextColor(const RtgColor& color);
int RTG_CharHeight(const RtgValue& height);
int RTG_CharOrient(const RtgPoint& up, const RtgPoint& base);
int RTG_TextPath(int path);
int RTG_TextAlign(const RtgTextAlignment& alignment);
int RTG_InteriorStyle(int style);
int RTG_FillColor(const RtgColor& color);
int RTG_EdgeType(int32_t type);
int RTG_EdgeWidth(const RtgValue& width);
int RTG_EdgeColor(const RtgColor& color);
int RTG_EdgeVisible(int visible);
int RTG_AsfList(const RtgAsfList& flags);

// Application structures
int RTG_StructureAttribute(RtgAttribute& attribute);

// The head of a hotspot in one call, when it can be written whole: the same
// bytes as BEGIN APPLICATION STRUCTURE (identifier, "Hotspot", STLIST), its
// attribute "IsActive" (one integer, 1), BEGIN APPLICATION STRUCTURE
// (identifier, "Link", STLIST), its attribute "Actions" (one fixed string,
// `action`), BEGIN APPLICATION STRUCTURE BODY, END APPLICATION STRUCTURE and
// BEGIN APPLICATION STRUCTURE BODY made as seven calls. It writes them only
// when the active handle is binary and its buffer takes them all with 16
// bytes to spare: then none of the seven would have flushed, so the file and
// its flushes are the same. True when written; false when nothing was
// written (no active handle, clear text, texts too long for one pass, or the
// buffer would be flushed): the caller then makes the seven calls.
bool RTG_TryHotspotHead(const char* identifier, const char* action);
