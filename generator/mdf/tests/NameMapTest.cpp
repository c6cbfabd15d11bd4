// The name map's iteration order: buckets 0..16 by hash, newest first.

#include <gtest/gtest.h>

#include "mdf/NameMap.h"

namespace mdf {
namespace {

TEST(NameMap, HashIsTimes33PlusSignedByte)
{
    EXPECT_EQ(NameHash(""), 0u);
    EXPECT_EQ(NameHash("AB"), 65u * 33u + 66u);
    // 0xE9 counts as -23: (-23 * 33 + 65) mod 2^32 lands in bucket 4 (as
    // an unsigned byte it would be bucket 2).
    EXPECT_EQ(NameBucket("\xe9"
                         "A"),
              4u);
}

TEST(NameMap, IteratesBucketsInOrderNewestFirst)
{
    int a = 1, q = 2, r = 3, b = 4;
    NameMap<int> map;
    map.Set("A", &a); // bucket 14
    map.Set("Q", &q); // bucket 13
    map.Set("R", &r); // bucket 14, added after A
    map.Set("B", &b); // bucket 15
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"Q", "R", "A", "B"}));
}

TEST(NameMap, SettingAnExistingNameKeepsItsPlace)
{
    int one = 1, two = 2, three = 3;
    NameMap<int> map;
    map.Set("A", &one);
    map.Set("R", &two);
    map.Set("A", &three);
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"R", "A"}));
    EXPECT_EQ(map.Find("A"), &three);
    EXPECT_EQ(map.Find("a"), nullptr); // names compare exactly
    EXPECT_EQ(map.Size(), 2u);
}

TEST(NameMap, TheSectionTypesIterateInTheirFixedOrder)
{
    int dummy = 0;
    NameMap<int> map;
    for (const char* word :
         {"DATASOURCE", "DISPLAYSET", "THRESHOLD", "FEATURESET", "FEATUREVIEW", "DISPLAYRULE"})
        map.Set(word, &dummy);
    EXPECT_EQ(map.Names(), (std::vector<std::string>{"DATASOURCE", "DISPLAYRULE", "FEATUREVIEW", "FEATURESET",
                                                     "THRESHOLD", "DISPLAYSET"}));
}

} // namespace
} // namespace mdf
