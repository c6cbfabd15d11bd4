// Paint specifications through plenweb: lines given with -k and -K and files
// given with -p and -P recolour the design-file elements whose identity they
// name, the first fitting record first, and never a session marker.
#include <gtest/gtest.h>

#include "MillbrookRuns.h"
#include "dgnwrite/DesignFileWriter.h"

namespace {

using millbrook::kPlenweb;

// One feature view, and so one overlay picture "S<n>", per element: the
// OXA lines on levels 1 to 3, the TALVEN lines on levels 4 and 5, the
// session marker above them; every view draws in colour 3.
const char* kMdf = "[DATASOURCE Roads]\r\ntype=OXAdirect\r\ndbname=roads.prj\r\nfentity=3\r\n"
                   "[DATASOURCE Mains]\r\ntype=TLVdirect\r\ndbname=mains.cfg\r\n"
                   "[FEATURESET L1]\r\nconnect=Roads\r\nfeatures=::1\r\n"
                   "[FEATURESET L2]\r\nconnect=Roads\r\nfeatures=::2\r\n"
                   "[FEATURESET L3]\r\nconnect=Roads\r\nfeatures=::3\r\n"
                   "[FEATURESET L4]\r\nconnect=Mains\r\nfeatures=:::4\r\n"
                   "[FEATURESET L5]\r\nconnect=Mains\r\nfeatures=:::5\r\n"
                   "[FEATURESET Marked]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire\r\n"
                   "[FEATUREVIEW L1]\r\nfeatureset=L1\r\ndisplayrule=Red\r\n"
                   "[FEATUREVIEW L2]\r\nfeatureset=L2\r\ndisplayrule=Red\r\n"
                   "[FEATUREVIEW L3]\r\nfeatureset=L3\r\ndisplayrule=Red\r\n"
                   "[FEATUREVIEW L4]\r\nfeatureset=L4\r\ndisplayrule=Red\r\n"
                   "[FEATUREVIEW L5]\r\nfeatureset=L5\r\ndisplayrule=Red\r\n"
                   "[FEATUREVIEW Marked]\r\nfeatureset=Marked\r\ndisplayrule=Red\r\n"
                   "[THRESHOLD Always]\r\ntype=PLX_BY_RANGE\r\nminwidth=\r\nmaxwidth=\r\n"
                   "[DISPLAYSET Main]\r\nthreshold=Always\r\ndisplay=L1,L2,L3,L4,L5\r\nmarkers=Marked\r\n"
                   "[DISPLAYRULE Red]\r\ncolor=3\r\n";

// The colours the numbers stand for in the colour table of the run (-C).
const char* kColours = "design 2d\n"
                       "colortable\n"
                       "  color 3 200 0 0\n"
                       "  color 5 0 50 0\n"
                       "  color 6 0 0 60\n"
                       "  color 7 70 70 0\n"
                       "  color 8 80 0 80\n"
                       "end\n";

class PaintSpecifications : public ::testing::Test {
protected:
    std::string Design(const std::string& name, const std::string& description) const
    {
        std::string error;
        EXPECT_EQ(dgnwrite::WriteFileFromDescription(description, folder_ / name, error), 0) << error;
        return folder_ / name;
    }

    // The line colour each overlay picture ends with, picture by picture.
    std::vector<std::string> OverlayColours(const std::vector<std::string>& extra)
    {
        const std::string roads = Design("roads.dgn", "design 2d\n"
                                                      "line level=1 0,0 100,0\n"
                                                      "  link dmrs entity=3 mslink=100\n"
                                                      "  link dmrs entity=12 mslink=7\n"
                                                      "line level=2 0,10 100,10\n"
                                                      "  link dmrs entity=3 mslink=101\n"
                                                      "  link dmrs entity=12 mslink=8\n"
                                                      "line level=3 0,20 100,20\n"
                                                      "  link dmrs entity=3 mslink=102\n"
                                                      "  link dmrs entity=12 mslink=9\n");
        const std::string mains = Design("mains.dgn", "design 2d\n"
                                                      "line level=4 0,30 100,30\n"
                                                      "  link talven number=3 first=5 second=6\n"
                                                      "line level=5 0,40 100,40\n"
                                                      "  link talven number=4 first=5 second=6\n");
        // The marked element carries the linkage a paint specification names.
        const std::string markers = Design("fire.mrk", "markers\n"
                                                       "marker name=fire\n"
                                                       "  line level=6 0,50 100,50\n"
                                                       "    link dmrs entity=12 mslink=7\n"
                                                       "end\n");
        const std::string list =
            folder_.write("files.lst", "Roads " + roads + " 1\nMains " + mains + " 1 1 2\n");
        std::vector<std::string> arguments{kPlenweb,
                                           "-f",
                                           list,
                                           "-m",
                                           folder_.write("map.mdf", kMdf),
                                           "-M",
                                           markers,
                                           "-C",
                                           Design("colours.dgn", kColours),
                                           "-a",
                                           "-o",
                                           folder_ / "map.txt"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const testsupport::ProgramResult run = testsupport::runProgram(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.standardError;

        const std::vector<std::string> lines =
            millbrook::ClearTextLines(testsupport::readFile(folder_ / "map.txt"));
        // Session markers are drawn above everything, from overlay 100000000 on.
        std::vector<std::string> colours;
        for (const char* overlay : {"1", "2", "3", "4", "5", "100000000"}) {
            std::string colour = "no picture";
            for (const std::string& line :
                 millbrook::Picture(lines, std::string("S") + overlay + ":type:overlay"))
                if (line.rfind("LINECOLR ", 0) == 0) colour = line.substr(9, line.size() - 10);
            colours.push_back(colour);
        }
        return colours;
    }

    testsupport::TempDir folder_{"paint"};
};

} // namespace

TEST_F(PaintSpecifications, WithoutAnyEveryElementHasItsRulesColour)
{
    EXPECT_EQ(OverlayColours({}),
              (std::vector<std::string>{"200 0 0", "200 0 0", "200 0 0", "200 0 0", "200 0 0", "200 0 0"}));
}

TEST_F(PaintSpecifications, LinesAndFilesRecolourTheElementsTheyName)
{
    // Plain records key the attribute entity and MSLINK, TALVEN records the
    // file-list entry's sid and gid and the linkage number. The records of
    // -k and -K come first, in command-line order, then the -p file's, then
    // the -P file's: for entity 12, MSLINK 7 the -k line wins.
    const std::string plain = folder_.write("plain.txt", "12,8,7\n12,7,8\n");
    const std::string talven = folder_.write("talven.txt", "1,2,4,8\n");
    EXPECT_EQ(OverlayColours({"-k", "12,7,5", "-K", "1,2,3,6", "-p", plain, "-P", talven}),
              (std::vector<std::string>{"0 50 0",     // entity 12, MSLINK 7: -k
                                        "70 70 0",    // entity 12, MSLINK 8: the -p file
                                        "200 0 0",    // MSLINK 9: no record
                                        "0 0 60",     // linkage 3: -K
                                        "80 0 80",    // linkage 4: the -P file
                                        "200 0 0"})); // the session marker: never repainted
}
