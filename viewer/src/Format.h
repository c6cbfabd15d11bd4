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
    // Pictures hold far smaller numbers; this keeps the text short and the
    // buffer below big enough.
    if (!std::isfinite(v)) v = 0;
    v = std::fmax(-1e15, std::fmin(1e15, v));
    char text[64];
    if (v == std::trunc(v)) { // most coordinates are whole: the quick way
        const auto result = std::to_chars(text, text + sizeof text, static_cast<long long>(v));
        out.append(text, result.ptr);
        return;
    }
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(v * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0"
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
    static constexpr char kHex[] = "0123456789abcdef";
    out += '#';
    for (const unsigned v : {byte(c.r), byte(c.g), byte(c.b)}) {
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
}

} // namespace viewer::detail
