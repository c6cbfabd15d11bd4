// ComposeHelpers.h: building small maps and reading their clear-text CGM.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "output/Plx.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace composetest {

// A file of the test program's private folder, removed at its exit.
inline std::string TempPath(const std::string& name)
{
    static const testsupport::TempDir folder("compose");
    return folder / name;
}

struct ContextDeleter {
    void operator()(MapContext* c) const { PLXTerminate(c); }
};
using Context = std::unique_ptr<MapContext, ContextDeleter>;

inline Context NewContext()
{
    MapContext* c = nullptr;
    PLXInitialize(&c);
    return Context(c);
}

using testsupport::readFile;
using testsupport::readLines;

// Writes the map as clear text and returns its lines; `rc` gets the result.
inline std::vector<std::string> ComposeText(MapContext* c, const std::string& name, PLXPoint low,
                                            PLXPoint high, int* rc = nullptr, const char* background = "255")
{
    PLXSetEncoding(c, PLX_ENCODING_CLEAR_TEXT);
    const PLXPoint extent[2] = {low, high};
    const std::string path = TempPath(name);
    const int result = PLXWriteCGM(c, path.c_str(), extent, background, "!");
    if (rc) *rc = result;
    return readLines(path);
}

// The names of BEGPIC elements, in file order.
inline std::vector<std::string> PictureNames(const std::vector<std::string>& lines)
{
    std::vector<std::string> names;
    for (const std::string& l : lines)
        if (l.rfind("BEGPIC \"", 0) == 0) names.push_back(l.substr(8, l.size() - 10));
    return names;
}

// Lines from the BEGPIC of `picture` to its ENDPIC.
inline std::vector<std::string> Picture(const std::vector<std::string>& lines, const std::string& picture)
{
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
        if (l == "BEGPIC \"" + picture + "\";") in = true;
        if (in) out.push_back(l);
        if (in && l == "ENDPIC;") break;
    }
    return out;
}

inline int Count(const std::vector<std::string>& lines, const std::string& prefix)
{
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

inline int Line(MapContext* c, std::vector<PLXPoint> pts, const char* weight, const char* colour, int overlay,
                const char* url = nullptr)
{
    return PLXInsertPolyline(c, pts.data(), static_cast<int>(pts.size()), 1, url ? 1 : 0, weight, 0, "0", 0,
                             colour, "!", url, weight, 0, "0", 0, colour, "!", overlay);
}

inline int Shape(MapContext* c, std::vector<PLXPoint> pts, const char* colour, const char* fill, int overlay,
                 unsigned char show = 1, const char* url = nullptr)
{
    return PLXInsertPolygon(c, pts.data(), static_cast<int>(pts.size()), show, url ? 1 : 0, "1", 0, "0", 0,
                            colour, fill, "!", url, "1", 0, "0", 0, colour, fill, "!", overlay);
}

} // namespace composetest
