// The main window's placement.

#include "app/Placement.h"

#include "app/Texts.h"

#include <charconv>
#include <cmath>
#include <string>

namespace app {

namespace {

// Reads, stores and corrects the main window's placement in twips, and converts between twips and
// pixels. The initialisers of Placement are the only source of the defaults, used both for
// unreadable settings and for positions beyond the screen.
constexpr Placement kDefaults;

long ReadTwips(const SettingsStore& settings, const char* key, long fallback)
{
    const std::string text = settings.value(kFormSection, key, std::to_string(fallback));
    // from_chars does not skip leading blanks, so they are stepped over here; a blank value keeps
    // the fallback.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return fallback;
    long value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Overflow also keeps the fallback. Text after the digits is ignored: "8280.5" reads as 8280.
    if (error != std::errc() || stop == begin) return fallback;
    return value;
}

} // namespace

Placement ReadPlacement(const SettingsStore& settings)
{
    return {ReadTwips(settings, kTopKey, kDefaults.top), ReadTwips(settings, kLeftKey, kDefaults.left),
            ReadTwips(settings, kHeightKey, kDefaults.height),
            ReadTwips(settings, kWidthKey, kDefaults.width)};
}

void StorePlacement(SettingsStore& settings, const Placement& placement)
{
    settings.setValue(kFormSection, kTopKey, std::to_string(placement.top));
    settings.setValue(kFormSection, kLeftKey, std::to_string(placement.left));
    settings.setValue(kFormSection, kHeightKey, std::to_string(placement.height));
    settings.setValue(kFormSection, kWidthKey, std::to_string(placement.width));
}

// Position is settled before size, since the size limits use the corrected top and left. On a
// screen 12000 high, top 5000 with height 8280 ends at 13280, so the height becomes 7000.
Placement PullOntoScreen(Placement p, const ScreenSize& screen)
{
    if (p.top < 0) p.top = 1;
    if (p.left < 0) p.left = 1;
    if (p.top > screen.height) p.top = kDefaults.top;
    if (p.left > screen.width) p.left = kDefaults.left;
    if (p.top + p.height > screen.height) p.height = screen.height - p.top;
    if (p.left + p.width > screen.width) p.width = screen.width - p.left;
    return p;
}

long PixelsToTwips(int pixels, double dotsPerInch)
{
    // Guards the division; at 96 dots per inch a pixel is 15 twips.
    if (dotsPerInch <= 0) dotsPerInch = 96;
    return std::lround(pixels * 1440.0 / dotsPerInch);
}

int TwipsToPixels(long twips, double dotsPerInch)
{
    if (dotsPerInch <= 0) dotsPerInch = 96;
    return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

} // namespace app
