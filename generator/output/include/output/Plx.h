// Plx.h: the translation list of the map generator.
//
// The design-file pass hands every element that is to be drawn or clicked to
// one of the PLXInsert... functions. They resolve the display rule's symbology
// texts (weight, style, colour, fill, font), record the geometry once and
// append a display entry and/or a hotspot entry to the MapContext.
// PLXWriteCGM then fixes the centre and scale and composes the CGM file.
//
// Every function but PLXInitialize takes the context first and returns 0 on
// success; on failure the reason is in the context's message buffer
// (PLXGetErrorText). Nothing here throws.
#pragma once

#include <cstdint>

// The generator's output-side state for one run; created by PLXInitialize,
// released by PLXTerminate. Its layout is private to gen_output.
struct MapContext;

// One recorded geometry, shared by the display and the hotspot entry of one
// insertion. Private to gen_output; PLXLoadEle/PLXLoadHot take it as built
// by the inserters.
namespace output {
struct EntryGeometry;
}
namespace resources {
class ColorTableSearch;
}

// A point as the design-file pass delivers it (master units). z is dropped.
struct PLXPoint {
    double x;
    double y;
    double z;
};

// A point in whole design units, as a design file holds it. z is dropped.
struct PLXUnitPoint {
    std::int32_t x;
    std::int32_t y;
};

// CGM encodings of the output file.
constexpr int PLX_ENCODING_BINARY = 2;
constexpr int PLX_ENCODING_CLEAR_TEXT = 3;

// Result codes besides 0 and 1.
constexpr int PLX_ERR_BRANDING_TOO_LONG = 8;
constexpr int PLX_ERR_NO_MEMORY = 10;

// ---- Context life cycle ---------------------------------------------------

// Creates a context with every field at its initial value. Returns 0, or a
// non-zero error number when it cannot be allocated (*context is then null).
int PLXInitialize(MapContext** context);

// Releases every arena block and the context itself. Returns 0.
int PLXTerminate(MapContext* context);

// The message buffer: the text of the last failure (empty when none).
const char* PLXGetErrorText(MapContext* context);

// The design units per master unit of the points to come (the divisor that
// made them master units). Points that are whole design units are then kept
// in half the memory; what is drawn does not change. 0: not known.
int PLXSetDesignUnits(MapContext* context, double unitsPerMasterUnit);

// ---- Groups (complex elements) -------------------------------------------

int PLXBeginGroup(MapContext* context);
int PLXEndGroup(MapContext* context);

// ---- Map decoration ------------------------------------------------------

// Branding text written into the frame picture. Null: nothing, 0. Longer
// than 254 characters: PLX_ERR_BRANDING_TOO_LONG. `unused` is not read.
int PLXBranding(MapContext* context, const char* text, int unused);

// Site address written into the background picture's name (at most 255
// characters are kept).
int PLXSetSiteAddress(MapContext* context, const char* text);

// Frame and border colours (red, green, blue each), from the MDF map header.
int PLXSetFrameColors(MapContext* context, const unsigned char frame[3], const unsigned char border[3]);

// Output encoding: PLX_ENCODING_BINARY (default) or PLX_ENCODING_CLEAR_TEXT.
// Threads the composition may use to encode a large picture (1, the
// default: the caller's alone). The picture is the same.
int PLXSetThreads(MapContext* context, unsigned threads);

int PLXSetEncoding(MapContext* context, int encoding);

// ---- Colour tables ---------------------------------------------------------

// True when resolving a colour through the colour table `name` (a design
// file's path) would read that file: the table is not loaded yet.
bool PLXColorTableNeeded(MapContext* context, const char* name);

// The finished colour-table search of the design file `name`, made while
// the file was read for its elements: the first colour resolved through
// `name` takes it instead of reading the file again. Returns 0.
int PLXPrepareColorTable(MapContext* context, const char* name, const resources::ColorTableSearch& search);

// ---- Reading back ----------------------------------------------------------

// The extent of everything inserted so far (design-file units). Returns 0,
// or 1 (all four values 0) when nothing has been inserted yet.
int PLXGetExtent(MapContext* context, double* xmin, double* ymin, double* xmax, double* ymax);

// Centre and scale as fixed by the last PLXWriteCGM (0 before it).
double PLXGetScale(MapContext* context);
int PLXGetCentre(MapContext* context, double* x, double* y);

// Number of display and hotspot entries.
int PLXGetEntryCounts(MapContext* context, long* displayCount, long* hotspotCount);

// ---- Writing the map -------------------------------------------------------

// Computes centre, scale and VDC map extent from `extent` (two corners; z not
// used) united with everything inserted, resolves the background colour when
// both `backgroundColour` and `colourTable` are non-empty, and composes the
// CGM file `outputFile`. Returns 0 when the file is complete.
int PLXWriteCGM(MapContext* context, const char* outputFile, const PLXPoint extent[2],
                const char* backgroundColour, const char* colourTable);

// ---- Inserters ---------------------------------------------------------------
//
// Symbology arguments are the display rule's texts (null or empty = not
// given): weight (0..30), style (design-file line style 0..7), colour and fill
// colour (design-file colour numbers), colour table ("!" or null for the
// built-in table, else a colour-table design file), font key and font map.
// The hot... arguments are the same for the hotspot side. `show` adds a display
// entry, `hot` a hotspot entry carrying `url`. The int arguments named
// unused... are part of the calling convention and not read.

int PLXInsertPolyline(MapContext* context, const PLXPoint* points, int count, unsigned char show,
                      unsigned char hot, const char* weight, int unused1, const char* style, int unused2,
                      const char* colour, const char* colourTable, const char* url, const char* hotWeight,
                      int unused3, const char* hotStyle, int unused4, const char* hotColour,
                      const char* hotColourTable, int overlay);

int PLXInsertPolygon(MapContext* context, const PLXPoint* points, int count, unsigned char show,
                     unsigned char hot, const char* weight, int unused1, const char* style, int unused2,
                     const char* colour, const char* fillColour, const char* colourTable, const char* url,
                     const char* hotWeight, int unused3, const char* hotStyle, int unused4,
                     const char* hotColour, const char* hotFillColour, const char* hotColourTable,
                     int overlay);

// As PLXInsertPolyline and PLXInsertPolygon, with the points in whole design
// units: point i stands for (x / u, y / u) in master units, u being the
// design units of PLXSetDesignUnits, and is kept and drawn exactly as that
// point would be. The list keeps them as they are instead of converting
// master units back. Without design units set: 1, nothing added.
int PLXInsertPolylineUnits(MapContext* context, const PLXUnitPoint* points, int count, unsigned char show,
                           unsigned char hot, const char* weight, int unused1, const char* style, int unused2,
                           const char* colour, const char* colourTable, const char* url,
                           const char* hotWeight, int unused3, const char* hotStyle, int unused4,
                           const char* hotColour, const char* hotColourTable, int overlay);

int PLXInsertPolygonUnits(MapContext* context, const PLXUnitPoint* points, int count, unsigned char show,
                          unsigned char hot, const char* weight, int unused1, const char* style, int unused2,
                          const char* colour, const char* fillColour, const char* colourTable,
                          const char* url, const char* hotWeight, int unused3, const char* hotStyle,
                          int unused4, const char* hotColour, const char* hotFillColour,
                          const char* hotColourTable, int overlay);

int PLXInsertEllipse(MapContext* context, const PLXPoint* centre, const PLXPoint* firstEnd,
                     const PLXPoint* secondEnd, unsigned char show, unsigned char hot, const char* weight,
                     int unused1, const char* style, int unused2, const char* colour, const char* fillColour,
                     const char* colourTable, const char* url, const char* hotWeight, int unused3,
                     const char* hotStyle, int unused4, const char* hotColour, const char* hotFillColour,
                     const char* hotColourTable, int overlay);

// `origin` points to x then y. The glyph's box is centred on the origin.
int PLXInsertSymbol(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                    float angle, unsigned char glyphCode, double size, const char* fontKey,
                    const char* fontMap, const char* colour, const char* colourTable, const char* url,
                    float hotAngle, unsigned char hotGlyphCode, double hotSize, const char* hotFontKey,
                    const char* hotFontMap, const char* hotColour, const char* hotColourTable, int overlay);

// As PLXInsertSymbol, but the glyph's own origin is placed on `origin`.
int PLXInsertSymbolByOrigin(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                            float angle, unsigned char glyphCode, double size, const char* fontKey,
                            const char* fontMap, const char* colour, const char* colourTable, const char* url,
                            float hotAngle, unsigned char hotGlyphCode, double hotSize,
                            const char* hotFontKey, const char* hotFontMap, const char* hotColour,
                            const char* hotColourTable, int overlay);

int PLXInsertText(MapContext* context, const double* origin, unsigned char show, unsigned char hot,
                  const char* text, float angle, double size, const char* fontKey, const char* fontMap,
                  const char* colour, const char* colourTable, const char* url, float hotAngle,
                  double hotSize, const char* hotFontKey, const char* hotFontMap, const char* hotColour,
                  const char* hotColourTable, int overlay);

// Add one display entry (PLXLoadEle) or hotspot entry (PLXLoadHot) for a
// geometry built by an inserter. PLXLoadHot with no URL adds nothing.
int PLXLoadEle(MapContext* context, output::EntryGeometry* geometry, const char* weight, int unused1,
               const char* style, int unused2, const char* colour, const char* fillColour,
               const char* colourTable, const char* fontKey, const char* fontMap, float angle, double size,
               unsigned char glyphCode, int overlay);

int PLXLoadHot(MapContext* context, output::EntryGeometry* geometry, const char* weight, int unused1,
               const char* style, int unused2, const char* colour, const char* fillColour,
               const char* colourTable, const char* fontKey, const char* fontMap, float angle, double size,
               unsigned char glyphCode, const char* url);
