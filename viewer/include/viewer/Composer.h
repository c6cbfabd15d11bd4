// The composition of a map picture as the browser CGM viewer showed it: the
// overlay pictures in file order on one canvas (the background first, the
// frame with its border and branding last, so on top), and the hotspot
// picture as clickable areas only: its drawn bodies become hit shapes,
// clipped to the map window the frame leaves open, and are never painted.
//
// The hotspot picture lists the smallest hotspots first (the generator sorts
// them by size), and the viewer gave a click to the first hotspot that holds
// the point; so the first hotspot is the topmost, and a hydrant inside a
// marker circle inside a park each stay reachable.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "viewer/Canvas.h"
#include "viewer/Fonts.h"
#include "viewer/Reader.h"

namespace viewer {

class Composer {
public:
    // Draws on `canvas` with fonts from `fonts`; both must outlive it.
    Composer(Canvas& canvas, FontLibrary& fonts);
    ~Composer();
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    // Reads every element of `reader` and draws the map, ending with the
    // canvas's endMap. False with `error` set when the picture is damaged or
    // the canvas cannot write its output.
    bool run(Reader& reader, std::string& error);

    // Things drawn differently from the picture, or left out (an unsafe
    // hotspot URL, an unsupported interior style), one message each.
    const std::vector<std::string>& warnings() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace viewer
