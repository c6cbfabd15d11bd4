// The branding text from the environment.

#include "plxmapout/PlxMapOut.h"

#include <cstdlib>
#include <cstring>

int PLXGetBrand(const mdf::MapDefinition*, char* brandText, int reserved)
{
    if (brandText == nullptr) return 1;
    brandText[0] = '\0';
    if (reserved != 0) return 1;
    const char* text = std::getenv("PLENVIA_BRAND_TEXT");
    if (text == nullptr) return 0;
    const std::size_t length = std::strlen(text);
    if (length >= kBrandTextSize) return 1; // refused rather than cut
    std::memcpy(brandText, text, length + 1);
    return 0;
}
