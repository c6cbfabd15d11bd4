// The element types of DGN version 7 design files (bits 0-6 of header byte
// 1), named as GDAL's DGN library names them.
#pragma once

namespace elements {

enum ElementType : int {
    DGNT_CELL_LIBRARY = 1,
    DGNT_CELL_HEADER = 2,
    DGNT_LINE = 3,
    DGNT_LINE_STRING = 4,
    DGNT_GROUP_DATA = 5,
    DGNT_SHAPE = 6,
    DGNT_TEXT_NODE = 7,
    DGNT_DIGITIZER_SETUP = 8,
    DGNT_TCB = 9, // the design file's control block, its first element
    DGNT_LEVEL_SYMBOLOGY = 10,
    DGNT_CURVE = 11,
    DGNT_COMPLEX_CHAIN_HEADER = 12,
    DGNT_CONIC = 13, // drawn as a line string
    DGNT_COMPLEX_SHAPE_HEADER = 14,
    DGNT_ELLIPSE = 15,
    DGNT_ARC = 16,
    DGNT_TEXT = 17,
    DGNT_3DSURFACE_HEADER = 18,
    DGNT_3DSOLID_HEADER = 19,
    DGNT_BSPLINE_POLE = 21,
    DGNT_POINT_STRING = 22,
    DGNT_CONE = 23,
    DGNT_BSPLINE_SURFACE_HEADER = 24,
    DGNT_BSPLINE_SURFACE_BOUNDARY = 25,
    DGNT_BSPLINE_KNOT = 26,
    DGNT_BSPLINE_CURVE_HEADER = 27,
    DGNT_BSPLINE_WEIGHT_FACTOR = 28,
    DGNT_DIMENSION = 33,
    DGNT_SHARED_CELL_DEFN = 34,
    DGNT_SHARED_CELL_ELEM = 35,
    DGNT_MULTILINE = 36,
    DGNT_TAG_VALUE = 37,
    DGNT_APPLICATION_ELEM = 66,
    DGNT_RASTER_HEADER = 87,
    DGNT_RASTER_REFERENCE = 90,
};

} // namespace elements
