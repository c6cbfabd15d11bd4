// Numbers and colours as the text writers spell them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "viewer/Canvas.h"

namespace viewer::detail {

// `v` with at most `decimals` digits after the point, trailing zeros dropped
// ("12", "0.5", "-3.25"); non-finite values as 0.
inline void appendNumber(std::string& out, double v, int decimals = 2)
{
    if (!std::isfinite(v)) v = 0;
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(v * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0"
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
    char* end = result.ptr;
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    out.append(text, end);
}

// "#rrggbb".
inline void appendColour(std::string& out, const Rgb& c)
{
    const auto byte = [](double v) {
        const double clamped = std::isfinite(v) ? std::fmin(1.0, std::fmax(0.0, v)) : 0;
        return static_cast<unsigned>(std::lround(clamped * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    out += text;
}

} // namespace viewer::detail
