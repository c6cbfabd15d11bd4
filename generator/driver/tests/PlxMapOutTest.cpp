// The branding text of plxmapout: taken from PLENVIA_BRAND_TEXT when it fits
// the 120-character buffer, refused (empty buffer, non-zero) when not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "plxmapout/PlxMapOut.h"

namespace {

TEST(PlxMapOut, BrandTextFromTheEnvironment)
{
    struct Case {
        std::optional<std::string> environment; // none = unset
        int result;
        std::string text;
    };
    const Case cases[] = {
        {std::nullopt, 0, ""},
        {"", 0, ""},
        {"(c) Town of Example", 0, "(c) Town of Example"},
        {std::string(119, 'b'), 0, std::string(119, 'b')},
        {std::string(120, 'b'), 1, ""},
    };
    for (const Case& c : cases) {
        if (c.environment)
            setenv("PLENVIA_BRAND_TEXT", c.environment->c_str(), 1);
        else
            unsetenv("PLENVIA_BRAND_TEXT");
        char brand[kBrandTextSize];
        brand[0] = 'x';
        EXPECT_EQ(PLXGetBrand(nullptr, brand, 0), c.result) << c.environment.value_or("(unset)").size();
        EXPECT_EQ(std::string(brand), c.text) << c.environment.value_or("(unset)").size();
    }
    setenv("PLENVIA_BRAND_TEXT", "x", 1);
    char brand[kBrandTextSize];
    EXPECT_NE(PLXGetBrand(nullptr, brand, 1), 0); // the third argument must be 0
    unsetenv("PLENVIA_BRAND_TEXT");
}

} // namespace
