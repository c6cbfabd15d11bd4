// The marker lists of the sample's maps (-l, -L): one line per feature
// identity built while the design files are read, in file order, with the
// byte offset of the element in its design file (dgnwrite --list prints
// them). Texts without linkages build no such identity, nor do deleted
// elements, the session markers or elements outside the clip rectangle.
#include <gtest/gtest.h>

#include "MillbrookRuns.h"

namespace millbrook {
namespace {

const std::string kEntitiesWholeBlock =
    // source|segment|attribute entity|feature MSLINK|attribute MSLINK|file|offset
    "ROADS|1|5|1001|1|samples/project/dgn/roads.dgn|1536\n"
    "ROADS|1|5|1001|1|samples/project/dgn/roads.dgn|1622\n"
    "ROADS|1|5|1002|2|samples/project/dgn/roads.dgn|1708\n"
    "ROADS|1|5|1002|2|samples/project/dgn/roads.dgn|1792\n"
    "ROADS|1|5|1005|5|samples/project/dgn/roads.dgn|1876\n"
    "ROADS|1|5|1003|3|samples/project/dgn/roads.dgn|1980\n"
    "ROADS|1|5|1004|4|samples/project/dgn/roads.dgn|2066\n" // Mill Lane, a complex chain
    "PARCELS|1|7|2001|101|samples/project/dgn/parcels.dgn|1536\n"
    "PARCELS|1|7|2002|102|samples/project/dgn/parcels.dgn|1646\n"
    "PARCELS|1|7|2003|103|samples/project/dgn/parcels.dgn|1756\n" // complex shape
    "PARCELS|1|7|2004|104|samples/project/dgn/parcels.dgn|2032\n"
    "PARCELS|1|7|2005|104|samples/project/dgn/parcels.dgn|2142\n" // the pond
    "PARCELS|1|7|2006|106|samples/project/dgn/parcels.dgn|2260\n"
    "PARCELS|1|7|2007|107|samples/project/dgn/parcels.dgn|2370\n"
    "PARCELS|1|7|2008|108|samples/project/dgn/parcels.dgn|2480\n";

const std::string kFeaturesWholeBlock =
    // source|segment|sid|gid|number|first short|second short|flag|file|offset
    "UTILITY|1|42|7|5001|201|1|0|samples/project/dgn/utilities.dgn|1536\n"
    "UTILITY|1|42|7|5002|201|1|0|samples/project/dgn/utilities.dgn|1634\n"
    "UTILITY|1|42|7|5101|101|1|0|samples/project/dgn/utilities.dgn|1732\n"
    "UTILITY|1|42|7|5102|101|1|0|samples/project/dgn/utilities.dgn|1822\n"
    "UTILITY|1|42|7|5103|101|1|0|samples/project/dgn/utilities.dgn|1912\n"
    "UTILITY|1|42|7|5201|102|1|0|samples/project/dgn/utilities.dgn|2002\n" // tree cells
    "UTILITY|1|42|7|5202|102|1|0|samples/project/dgn/utilities.dgn|2290\n"
    "UTILITY|1|42|7|5203|102|1|0|samples/project/dgn/utilities.dgn|2578\n"
    "UTILITY|1|42|7|5204|102|1|0|samples/project/dgn/utilities.dgn|2866\n";
// (the deleted hydrant 5104 at 3154 is never read)

// The lines of a list but those naming one of the given feature MSLINKs
// (entities) or numbers (features): what a smaller window leaves out.
std::string Without(const std::string& list, std::initializer_list<const char*> features)
{
    std::string kept;
    for (const std::string& line : testsupport::splitLines(list)) {
        bool named = false;
        for (const char* feature : features)
            named = named || line.find("|" + std::string(feature) + "|") != std::string::npos;
        if (!named) kept += line + "\n";
    }
    return kept;
}

struct Case {
    const char* name;
    Window window;
    std::string entities, features;
};

const Case kCases[] = {
    {"whole block", kWholeBlock, kEntitiesWholeBlock, kFeaturesWholeBlock},
    // Parcels 107 and 108 lie east of the detail window; Mill Lane touches
    // its corner (x 10250, y 20100) and is kept. The hydrant 5103 and the
    // two southern trees lie outside.
    {"detail window", kDetail, Without(kEntitiesWholeBlock, {"2007", "2008"}),
     Without(kFeaturesWholeBlock, {"5103", "5201", "5202"})},
};

TEST(MarkerLists, HoldOneLinePerFeatureIdentity)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir folder{"e2e"};
        const std::string entities = folder / "entities.txt", features = folder / "features.txt";
        const testsupport::ProgramResult run =
            RunSample(c.window, {"-l", entities, "-L", features, "-o", folder / "map.cgm"});
        ASSERT_EQ(run.exitStatus, 0) << run.standardError;
        EXPECT_EQ(testsupport::readFile(entities), c.entities);
        EXPECT_EQ(testsupport::readFile(features), c.features);
    }
}

} // namespace
} // namespace millbrook
