// The design-file pass and the session-marker pass over files written by
// dgnwrite, with real map definitions, read back from the translation list,
// the marker lists and the report log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "dgnwrite/DesignFileWriter.h"
#include "driver/DesignFilePass.h"
#include "elements/ElementStream.h"
#include "mdf/Symbology.h"
#include "output/TranslationList.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace driver {
namespace {

using output::GeometryKind;
using output::ListedEntry;

// A map definition of one data source whose feature set takes `features`;
// everything it selects is drawn red.
std::string OneSourceMdf(const std::string& type, const std::string& features,
                         const std::string& threshold = "minwidth=\r\nmaxwidth=\r\n")
{
    return "[PLX_MAPTYPE]\r\nname=Test\r\n"
           "[DATASOURCE Roads]\r\ntype=" +
           type +
           "\r\ndbname=roads.prj\r\nfentity=3\r\n"
           "[FEATURESET R]\r\nconnect=Roads\r\nfeatures=" +
           features +
           "\r\n"
           "[FEATUREVIEW R]\r\nfeatureset=R\r\ndisplayrule=Red\r\n"
           "[THRESHOLD T]\r\ntype=PLX_BY_RANGE\r\n" +
           threshold +
           "[DISPLAYSET Main]\r\nthreshold=T\r\ndisplay=R\r\n"
           "[DISPLAYRULE Red]\r\ncolor=3\r\n";
}

class DesignFilePass : public ::testing::Test {
protected:
    void SetUp() override
    {
        NewContext();
        options_.colorTableFile = "!";
        options_.report.SetPath(dir_ / "report.log");
    }

    void NewContext()
    {
        MapContext* context = nullptr;
        ASSERT_EQ(PLXInitialize(&context), 0);
        options_.context.reset(context);
    }

    std::string Design(const std::string& name, const std::string& description) const
    {
        std::string error;
        EXPECT_EQ(dgnwrite::WriteFileFromDescription(description, dir_ / name, error), 0) << error;
        return dir_ / name;
    }

    void LoadMap(const std::string& mdfText)
    {
        testsupport::writeFile(dir_ / "map.mdf", mdfText);
        options_.mapDefinition = mdf::LoadMapDefinition(dir_ / "map.mdf", options_.report, 2);
        ASSERT_TRUE(options_.mapDefinition) << Report().front();
    }

    int Pass(const std::string& path, const std::string& source = "", std::int32_t segment = -1,
             std::int32_t sid = -1, std::int32_t gid = -1)
    {
        FileListEntry entry{source, path, segment, sid, gid};
        return RunDesignFilePass(entry, options_);
    }

    std::vector<std::string> Report() const { return testsupport::readLines(dir_ / "report.log"); }
    std::vector<ListedEntry> Drawn() { return output::DisplayEntries(options_.context.get()); }

    testsupport::TempDir dir_{"pass"};
    RunOptions options_;
};

const char* kTwoFiles[] = {
    "design 2d\nunits uor-per-sub=1000 sub-per-master=10\nline 10000,20000 30000,20000\n",
    "design 2d\nunits uor-per-sub=1 sub-per-master=1\nline 10000,20000 30000,20000\n",
};

TEST_F(DesignFilePass, UnitsComeFromTheFirstControlBlockAndLinesArriveInMasterUnits)
{
    ASSERT_EQ(Pass(Design("first.dgn", kTwoFiles[0])), 0);
    EXPECT_EQ(options_.uorsPerMaster, 10000);
    ASSERT_EQ(Pass(Design("second.dgn", kTwoFiles[1])), 0);
    EXPECT_EQ(options_.uorsPerMaster, 10000);
    const std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[0].points.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].points[0].x, 1);
    EXPECT_DOUBLE_EQ(drawn[0].points[0].y, 2);
    EXPECT_DOUBLE_EQ(drawn[0].points[1].x, 3);
    EXPECT_TRUE(Report().empty());
}

TEST_F(DesignFilePass, TheSelectionWindowIsTheClipRectangleInMasterUnits)
{
    // The threshold is in force only for a window exactly 2 master units wide:
    // the clip rectangle (2 x 2 master units at 10000 UORs per master unit).
    struct Case {
        bool clip;
        bool unusableUnits; // UORs per subunit cleared in the control block
        bool drawn;
        std::vector<std::string> reports;
    };
    const std::string path = dir_ / "window.dgn";
    const Case cases[] = {
        {true, false, true, {}},
        {false, false, false, {}}, // the window is then 0 wide
        // Unusable units: 1 UOR per master unit, for the window too.
        {true, true, false, {"Invalid units in design file, 1 UOR per master unit used " + path}},
    };
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(
                  "design 2d\nunits uor-per-sub=1000 sub-per-master=10\nline 10000,20000 30000,40000\n",
                  bytes, error),
              0)
        << error;
    LoadMap(OneSourceMdf("OXAdirect", "", "minwidth=2\r\nmaxwidth=3\r\n"));
    for (const Case& c : cases) {
        NewContext();
        options_.report.Close();
        std::filesystem::remove(dir_ / "report.log");
        dgnwrite::Bytes file = bytes;
        if (c.unusableUnits) std::fill(file.begin() + 1116, file.begin() + 1120, 0);
        testsupport::writeFile(path, std::string(file.begin(), file.end()));
        options_.uorsPerMaster = 0;
        options_.clip = c.clip;
        options_.clipRectangle = {10000, 20000, 30000, 40000};
        ASSERT_EQ(Pass(path, "ROADS"), 0);
        EXPECT_EQ(Drawn().size(), c.drawn ? 1u : 0u) << c.clip << c.unusableUnits;
        EXPECT_EQ(Report(), c.reports);
    }
}

TEST_F(DesignFilePass, MissingFilesNonDesignFilesAndUnknownSources)
{
    LoadMap(OneSourceMdf("OXAdirect", ""));
    const std::string missing = dir_ / "missing.dgn";
    const std::string notDesign = dir_ / "notes.txt";
    testsupport::writeFile(notDesign, "not a design file at all, but long enough to hold a header");

    EXPECT_EQ(Pass(missing, "roads"), 0);
    EXPECT_EQ(Pass(notDesign, "Roads"), 0);
    EXPECT_EQ(Pass(Design("rivers.dgn", kTwoFiles[0]), "RIVERS"), 1);
    EXPECT_EQ(Report(), (std::vector<std::string>{"Cannot open input file, file skipped " + missing,
                                                  "Invalid VTF file (NO TYPE 9), file skipped " + notDesign,
                                                  "ERROR: Specified Data Source not found RIVERS"}));
}

TEST_F(DesignFilePass, ClipKeepsElementsTouchingTheEdgeAndSkipsCellsOutsideWithTheirComponents)
{
    const std::string description = "design 2d\n"
                                    "line 1000,500 2000,500\n" // touches the clip's right edge x = 1000
                                    "cell name=TREE\n"
                                    "  line 5000,5000 6000,6000\n"
                                    "  line 5000,6000 6000,5000\n"
                                    "end\n"
                                    "line 1001,0 1500,0\n"    // outside
                                    "line 100,100 200,200\n"; // inside
    options_.uorsPerMaster = 1000;
    options_.clip = true;
    options_.clipRectangle = {0, 0, 1000, 1000};
    ASSERT_EQ(Pass(Design("clip.dgn", description)), 0);
    const std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].points[0].x, 1.0);
    EXPECT_DOUBLE_EQ(drawn[1].points[0].x, 0.1);
}

TEST_F(DesignFilePass, OxaFeatureLinkagesReachTheEntityMarkerList)
{
    const std::string description = "design 2d\n"
                                    "line 0,0 1000,1000\n"
                                    "  link dmrs entity=3 mslink=1234\n"
                                    "  link dmrs entity=7 mslink=42\n"
                                    "line 0,0 10,10\n"
                                    "line 0,0 20,20\n"
                                    "  link dmrs entity=7 mslink=42\n"
                                    "  link dmrs entity=9 mslink=43\n";
    const std::string path = Design("oxa.dgn", description);
    LoadMap(OneSourceMdf("OXAdirect", ""));
    options_.markerLists.SetEntityListFile(dir_ / "entities.txt");
    options_.markerLists.SetFeatureListFile(dir_ / "features.txt");
    ASSERT_EQ(Pass(path, "roads", 5), 0);
    options_.markerLists.Close();
    // The source name as the map definition knows it; one line per 'M' identity.
    EXPECT_EQ(testsupport::readFile(dir_ / "entities.txt"), "ROADS|5|7|1234|42|" + path + "|1536\n");
    EXPECT_FALSE(testsupport::fileExists(dir_ / "features.txt")); // never written, never created
    EXPECT_EQ(Drawn().size(), 3u);
}

TEST_F(DesignFilePass, TalvenElementWithTwoCandidatesUsesTheFirstThatMatches)
{
    const std::string description = "design 2d\n"
                                    "shape 0,0 1000,0 1000,1000 0,0\n"
                                    "  link talven number=100 first=5 second=6\n"
                                    "  link talven id=33 number=200 first=7 second=8\n";
    const std::string path = Design("talven.dgn", description);
    struct Case {
        std::string features;
        std::string listed; // the feature marker list
        std::size_t drawn;
    };
    const std::string both =
        "ROADS|1|2|3|100|5|6|0|" + path + "|1536\nROADS|1|2|3|200|7|8|0|" + path + "|1536\n";
    const Case cases[] = {
        {"5", "ROADS|1|2|3|100|5|6|0|" + path + "|1536\n", 1}, // the first candidate matches
        {"7", both, 1},                                        // the second one does
        {"0", both, 1},  // neither: the generic identity (first short 0) is tried last
        {"99", both, 0}, // nothing matches
    };
    for (const Case& c : cases) {
        NewContext();
        LoadMap(OneSourceMdf("TLVdirect", c.features));
        options_.markerLists.SetFeatureListFile(dir_ / "features.txt");
        ASSERT_EQ(Pass(path, "roads", 1, 2, 3), 0);
        options_.markerLists.Close();
        EXPECT_EQ(testsupport::readFile(dir_ / "features.txt"), c.listed) << c.features;
        EXPECT_EQ(Drawn().size(), c.drawn) << c.features;
    }
}

TEST_F(DesignFilePass, UnmatchedComplexElementsLetTheirComponentsBeMatchedAlone)
{
    const std::string path = Design("chain.dgn", "design 2d\n"
                                                 "chain\n"
                                                 "  line 0,0 1000,0\n"
                                                 "  line 1000,0 1000,1000\n"
                                                 "end\n");
    // Lines (type 3) only: the chain is passed over, its lines drawn alone.
    LoadMap(OneSourceMdf("OXAdirect", ":::3"));
    ASSERT_EQ(Pass(path, "roads"), 0);
    std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].group, 0);
    EXPECT_EQ(drawn[1].group, 0);

    // Chains (type 12): the chain is drawn whole, as one group.
    NewContext();
    LoadMap(OneSourceMdf("OXAdirect", ":::12"));
    ASSERT_EQ(Pass(path, "roads"), 0);
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NE(drawn[0].group, 0);
    EXPECT_EQ(drawn[0].group, drawn[1].group);
}

TEST_F(DesignFilePass, SessionMarkersAreMatchedByNameAndDrawnAboveTheOverlayFloor)
{
    const std::string path = Design("session.mrk", "markers\n"
                                                   "marker name=fire id=F-17\n"
                                                   "  shape 0,0 100,0 100,50 0,0\n"
                                                   "end\n"
                                                   "marker name=water dimension=2 endword\n"
                                                   "  cell\n"
                                                   "    line 0,0 10,10\n"
                                                   "    line 0,10 10,0\n"
                                                   "  end\n"
                                                   "end\n"
                                                   "marker name=Fire\n"
                                                   "  line 0,0 10,10\n"
                                                   "end\n");
    LoadMap("[DATASOURCE Roads]\r\ntype=OXAdirect\r\nfentity=3\r\n"
            "[FEATURESET M]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire,water\r\n"
            "[FEATUREVIEW M]\r\nfeatureset=M\r\ndisplayrule=Red\r\nclick=http://h/%MARKER%/%ID%\r\n"
            "[THRESHOLD T]\r\ntype=PLX_BY_RANGE\r\nminwidth=\r\nmaxwidth=\r\n"
            "[DISPLAYSET Main]\r\nthreshold=T\r\nmarkers=M\r\nhotspot=M\r\n"
            "[DISPLAYRULE Red]\r\ncolor=3\r\n");
    options_.uorsPerMaster = 10;
    options_.markerFile = path;
    options_.markerStream.reset(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(options_.markerStream);
    ASSERT_EQ(RunSessionMarkers(options_), 0);

    const std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u); // "Fire" is no marker the feature set names
    EXPECT_EQ(drawn[0].overlay, mdf::kSessionMarkerOverlayFloor);
    EXPECT_NE(drawn[0].group, 0);
    EXPECT_NE(drawn[1].group, drawn[0].group); // each marker its own group
    EXPECT_EQ(drawn[1].group, drawn[2].group);
    EXPECT_EQ(output::OpenGroup(options_.context.get()), 0);
    const std::vector<ListedEntry> hot = output::HotspotEntries(options_.context.get());
    ASSERT_EQ(hot.size(), 3u);
    EXPECT_EQ(hot[0].url, "http://h/fire/F-17");
    EXPECT_EQ(hot[1].url, "http://h/water/");
}

TEST_F(DesignFilePass, DamagedFilesAreReadAsFarAsTheyGo)
{
    const std::string description = "design 2d\nunits uor-per-sub=10\n"
                                    "line 0,0 1000,1000\n"
                                    "linestring 0,0 10,10 20,0\n"
                                    "cshape components=9\n  line 0,0 10,0\n  line 10,0 0,0\nend\n"
                                    "text origin=0,0 height=10 \"ABC\"\n";
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(description, bytes, error), 0) << error;
    // Every cut of the file, and a few corruptions, are read without harm.
    const std::string path = dir_ / "damaged.dgn";
    for (std::size_t cut = 1; cut < bytes.size(); cut += 7) {
        std::string damaged(bytes.begin(), bytes.begin() + long(cut));
        if (cut % 3 == 0 && cut > 1540) damaged[cut - 3] ^= 0xA5;
        testsupport::writeFile(path, damaged);
        options_.uorsPerMaster = 0;
        EXPECT_EQ(Pass(path), 0);
    }
}

TEST_F(DesignFilePass, ThreeDimensionalFilesAreDecodedIn3D)
{
    const std::string description = "design 3d\nunits uor-per-sub=100 sub-per-master=10\n"
                                    "line 1000,2000,3000 4000,5000,6000\n"
                                    "arc center=0,0,500 axes=1000 start=0 sweep=90\n"
                                    "text origin=1000,1000,1000 height=1000 rotation=30 \"T\"\n";
    ASSERT_EQ(Pass(Design("three.dgn", description)), 0);
    const std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_DOUBLE_EQ(drawn[0].points[1].x, 4);
    EXPECT_DOUBLE_EQ(drawn[0].points[1].y, 5);
    ASSERT_EQ(drawn[1].points.size(), 11u);
    EXPECT_NEAR(drawn[1].points[0].x, 1, 1e-6);
    EXPECT_NEAR(drawn[1].points[10].y, 1, 1e-6);
    EXPECT_EQ(drawn[2].kind, GeometryKind::Text);
    EXPECT_EQ(drawn[2].angle, 0.0f); // 3D texts are not rotated
    EXPECT_NEAR(drawn[2].size, 1.0, 1e-3);
}

TEST_F(DesignFilePass, DeletedElementsAndWhatFollowsTheEndMarkerAreNeverTranslated)
{
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription("design 2d\n"
                                                 "line deleted 0,0 1000,1000\n"
                                                 "cell deleted\n  line 0,0 10,10\nend\n"
                                                 "line 0,0 2000,2000\n",
                                                 bytes, error),
              0)
        << error;
    // Elements after the end-of-design word are not read.
    const dgnwrite::Bytes tail(bytes.begin() + 1536, bytes.end() - 2);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const std::string path = dir_ / "deleted.dgn";
    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
    options_.uorsPerMaster = 1000;
    ASSERT_EQ(Pass(path), 0);
    // The deleted cell's component is not deleted and is drawn on its own:
    // a deleted header leaves its components to the pass.
    const std::vector<ListedEntry> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_DOUBLE_EQ(drawn[0].points[1].x, 0.01);
    EXPECT_DOUBLE_EQ(drawn[1].points[1].x, 2.0);
}

// Without COLORMAP, -C or a seed file, the colours come from the first
// design file's colour table. With a clip rectangle the pass reads that
// file once: it keeps the elements in the window aside while it reads on
// for the table, then translates them. What it translates, lists and reports must be what
// it gives when the table is read apart, for the whole file and for every
// cut of it.
class WindowReadAhead : public DesignFilePass {
protected:
    struct Outcome {
        std::string drawn, hotspots, report, entities, message;
        bool operator==(const Outcome&) const = default;
    };

    static std::string Listed(const std::vector<ListedEntry>& entries)
    {
        std::string text;
        for (const ListedEntry& e : entries) {
            text += std::to_string(int(e.kind)) + " c" + std::to_string(e.colour[0]) + "," +
                    std::to_string(e.colour[1]) + "," + std::to_string(e.colour[2]) + " w" +
                    std::to_string(e.weight) + " t" + std::to_string(e.lineType) + " g" +
                    std::to_string(e.group) + " o" + std::to_string(e.overlay) + " " + e.text + " " + e.url;
            for (const output::ListedPoint& p : e.points)
                text += " " + std::to_string(p.x) + "/" + std::to_string(p.y);
            text += " @" + std::to_string(e.origin.x) + "/" + std::to_string(e.origin.y) + "\n";
        }
        return text;
    }

    Outcome Run(const std::string& path, bool withMap, std::size_t readAhead)
    {
        const std::string tag = std::to_string(runs_++);
        RunOptions options;
        MapContext* context = nullptr;
        EXPECT_EQ(PLXInitialize(&context), 0);
        options.context.reset(context);
        options.report.SetPath(dir_ / ("report" + tag + ".log"));
        options.uorsPerMaster = 1000;
        options.clip = true;
        options.clipRectangle = {0, 0, 1000, 1000};
        options.colorTableReadAhead = readAhead;
        options.fileList = {FileListEntry{"roads", path, 5, -1, -1}};
        if (withMap) {
            testsupport::writeFile(dir_ / "map.mdf", OneSourceMdf("OXAdirect", ""));
            options.mapDefinition = mdf::LoadMapDefinition(dir_ / "map.mdf", options.report, 2);
            options.markerLists.SetEntityListFile(dir_ / ("entities" + tag + ".txt"));
        }
        EXPECT_EQ(RunDesignFilePass(options.fileList.front(), options), 0);
        options.markerLists.Close();
        options.report.Close();
        Outcome o{Listed(output::DisplayEntries(context)), Listed(output::HotspotEntries(context)), "", "",
                  PLXGetErrorText(context)};
        for (const std::string& line : testsupport::readLines(dir_ / ("report" + tag + ".log")))
            o.report += line + "\n";
        if (withMap && testsupport::fileExists(dir_ / ("entities" + tag + ".txt")))
            o.entities = testsupport::readFile(dir_ / ("entities" + tag + ".txt"));
        return o;
    }

    // Bytes this process has read so far (-1 when the system does not say).
    static long BytesRead()
    {
        std::FILE* io = std::fopen("/proc/self/io", "r");
        long bytes = -1;
        if (io) {
            if (std::fscanf(io, "rchar: %ld", &bytes) != 1) bytes = -1;
            std::fclose(io);
        }
        return bytes;
    }

    int runs_ = 0;
};

TEST_F(WindowReadAhead, TranslatesListsAndReportsWhatReadingTheTableApartDoes)
{
    const std::string description = "design 2d\n"
                                    "line 100,100 200,200\n"
                                    "  link dmrs entity=3 mslink=11\n"
                                    "line 5000,5000 6000,6000\n" // outside
                                    "cell name=IN\n"
                                    "  line 100,100 300,300\n"
                                    "  line 300,100 100,300\n"
                                    "end\n"
                                    "cell name=OUT\n"
                                    "  line 5000,5000 6000,6000\n"
                                    "end\n"
                                    "cshape components=3\n"
                                    "  line 0,0 500,0\n"
                                    "  line deleted 500,0 500,500\n"
                                    "  line 500,500 0,0\n"
                                    "end\n"
                                    "cshape components=9\n" // reads on into the next element
                                    "  line 0,0 10,0\n"
                                    "  line 10,0 0,0\n"
                                    "end\n"
                                    "line 2000,2000 3000,3000\n" // outside, right after
                                    "line deleted 100,100 200,200\n"
                                    "text origin=100,100 height=10 \"A\"\n"
                                    "  link dmrs entity=3 mslink=12\n"
                                    "line color=3 150,150 250,250\n"
                                    "line 9000,9000 9500,9500\n"
                                    "colortable\n"
                                    "  color 0 11 22 33\n"
                                    "  color 3 44 55 66\n"
                                    "end\n"
                                    "line color=0 120,120 130,130\n";
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(description, bytes, error), 0) << error;
    // An element longer than the element store, in the window's runs.
    dgnwrite::Bytes tooLong(4 + 2 * 900, 0);
    tooLong[0] = 1, tooLong[1] = 4, tooLong[2] = 900 & 0xFF, tooLong[3] = 900 >> 8;
    bytes.insert(bytes.end() - 2, tooLong.begin(), tooLong.end());
    const std::string path = dir_ / "window.dgn";

    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));
    const long before = BytesRead();
    const Outcome whole = Run(path, false, options_.colorTableReadAhead);
    const long once = BytesRead() - before;
    EXPECT_EQ(whole, Run(path, false, 0));
    const long twice = BytesRead() - before - once;
    // The file was read once, not twice.
    if (before >= 0) {
        EXPECT_LT(once, twice - long(bytes.size()) / 2) << once << " and " << twice;
    }
    // The table after the window's elements gave their colours.
    EXPECT_NE(whole.drawn.find("c44,55,66"), std::string::npos) << whole.drawn;
    EXPECT_NE(whole.drawn.find("c11,22,33"), std::string::npos) << whole.drawn;
    EXPECT_NE(whole.report.find("Element longer than 768 words skipped"), std::string::npos) << whole.report;
    const Outcome mapped = Run(path, true, options_.colorTableReadAhead);
    EXPECT_EQ(mapped, Run(path, true, 0));
    EXPECT_NE(mapped.entities.find("|11|"), std::string::npos) << mapped.entities;
    // A hold smaller than one element goes on as usual after the first run.
    EXPECT_EQ(Run(path, true, 1), mapped);

    for (std::size_t cut = 1536; cut < bytes.size(); cut += 7) {
        testsupport::writeFile(path, std::string(bytes.begin(), bytes.begin() + long(cut)));
        for (bool withMap : {false, true})
            ASSERT_EQ(Run(path, withMap, options_.colorTableReadAhead), Run(path, withMap, 0))
                << "cut at " << cut << (withMap ? " with the map" : "");
    }
}

TEST_F(WindowReadAhead, CellsOutsideTheWindowAcrossTheReadBufferStillReadTheFileOnce)
{
    // Enough cells outside the window that their components, passed over
    // with a seek past their bodies, cross the read buffer's ends.
    std::string description = "design 2d\n";
    for (int i = 0; i < 4000; ++i) {
        description += "cell name=OUT\n  line 5000,5000 6000,6000\n  line 5000,6000 6000,5000\nend\n";
        if (i % 97 == 0) description += "line 100,100 " + std::to_string(200 + i % 500) + ",200\n";
    }
    description += "colortable\n  color 3 44 55 66\nend\nline 120,120 130,130\n";
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(description, bytes, error), 0) << error;
    ASSERT_GT(bytes.size(), 600000u);
    const std::string path = dir_ / "cells.dgn";
    testsupport::writeFile(path, std::string(bytes.begin(), bytes.end()));

    const long before = BytesRead();
    const Outcome ahead = Run(path, true, options_.colorTableReadAhead);
    const long once = BytesRead() - before;
    const Outcome apart = Run(path, true, 0);
    const long twice = BytesRead() - before - once;
    EXPECT_EQ(ahead, apart);
    EXPECT_NE(ahead.drawn.find("c44,55,66"), std::string::npos); // the map draws in colour 3
    if (before >= 0) {
        EXPECT_LT(once, twice - long(bytes.size()) / 2) << once << " and " << twice;
    }
}

TEST_F(DesignFilePass, TextNodesChainsAndRotatedEllipsesIn2DAnd3D)
{
    for (const char* kind : {"2d", "3d"}) {
        NewContext();
        options_.uorsPerMaster = 1000;
        const std::string description = std::string("design ") + kind +
                                        "\n"
                                        "textnode origin=0,0 height=1000\n"
                                        "  text origin=0,0 height=1000 \"ONE\"\n"
                                        "  text origin=0,-2000 height=1000 \"TWO\"\n"
                                        "end\n"
                                        "chain\n"
                                        "  line 0,0 1000,0\n"
                                        "  arc center=1000,1000 axes=1000 start=270 sweep=90\n"
                                        "end\n"
                                        "ellipse center=5000,5000 axes=2000,1000 rotation=90\n";
        ASSERT_EQ(Pass(Design(std::string("nodes") + kind + ".dgn", description)), 0);
        const std::vector<ListedEntry> entries = Drawn();
        ASSERT_EQ(entries.size(), 5u) << kind;
        EXPECT_EQ(entries[0].text, "ONE");
        EXPECT_EQ(entries[1].text, "TWO");
        EXPECT_NE(entries[0].group, 0);
        EXPECT_EQ(entries[0].group, entries[1].group);
        EXPECT_NE(entries[2].group, entries[0].group);
        EXPECT_EQ(entries[2].group, entries[3].group);
        const ListedEntry& arc = entries[3];
        ASSERT_EQ(arc.points.size(), 11u) << kind;
        EXPECT_NEAR(arc.points[0].x, 1, 1e-6);
        EXPECT_NEAR(arc.points[0].y, 0, 1e-6);
        EXPECT_NEAR(arc.points[10].x, 2, 1e-6);
        EXPECT_NEAR(arc.points[10].y, 1, 1e-6);
        const ListedEntry& ellipse = entries[4];
        EXPECT_EQ(ellipse.group, 0);
        EXPECT_NEAR(ellipse.firstEnd.x, 5, 1e-6) << kind; // the primary axis turned 90 degrees
        EXPECT_NEAR(ellipse.firstEnd.y, 7, 1e-6) << kind;
        EXPECT_NEAR(ellipse.secondEnd.x, 4, 1e-6) << kind;
        EXPECT_NEAR(ellipse.secondEnd.y, 5, 1e-6) << kind;
    }
}

// The identities of single elements, straight from their linkages.
class Identity : public ::testing::Test {
protected:
    // The first element after the control block of the description's file.
    elements::RawElement& First(const std::string& description)
    {
        std::string error;
        EXPECT_EQ(dgnwrite::BuildFileFromDescription(description, bytes_, error), 0) << error;
        elements::ElementStream stream(bytes_.data(), bytes_.size());
        EXPECT_EQ(elements::ReadElement(stream, *element_), elements::ReadStatus::Element); // control block
        EXPECT_EQ(elements::ReadElement(stream, *element_), elements::ReadStatus::Element);
        return *element_;
    }

    dgnwrite::Bytes bytes_;
    std::unique_ptr<elements::RawElement> element_ = std::make_unique<elements::RawElement>();
};

TEST_F(Identity, OxaCandidatesCarryTheirAttributeLinkage)
{
    mdf::SourceSelection oxa;
    oxa.sourceType = mdf::kSourceOxaDirect;
    oxa.fentity = 3;
    const FileListEntry entry{"ROADS", "r.dgn", 5, 6, 7};
    mdf::ElementIdentity identity;

    const elements::RawElement& linked = First("design 2d\nline 0,0 1000,1000\n"
                                               "  link dmrs entity=3 mslink=1234\n"
                                               "  link dmrs entity=7 mslink=42\n");
    ASSERT_EQ(BuildIdentity(entry, oxa, linked, 0, identity), 0);
    EXPECT_EQ(identity.kind, mdf::kIdentityOxa);
    EXPECT_EQ(identity.featureMslink, 1234);
    EXPECT_EQ(identity.attributeEntity, 7);
    EXPECT_EQ(identity.attributeMslink, 42);
    EXPECT_EQ(identity.summary.type, 3);
    EXPECT_EQ(identity.segment, 5);
    EXPECT_EQ(identity.sourceName, "ROADS");
    EXPECT_EQ(BuildIdentity(entry, oxa, linked, 1, identity), -1);
    EXPECT_EQ(identity.kind, mdf::kIdentityGeneric);

    // Without linkages: matched once, generic, with nothing of a feature.
    ASSERT_EQ(BuildIdentity(entry, oxa, First("design 2d\nline 0,0 10,10\n"), 0, identity), -1);
    EXPECT_EQ(identity.kind, mdf::kIdentityGeneric);
    EXPECT_EQ(identity.attributeEntity, 0);

    // Only attribute linkages: generic, with the entity of the last of them.
    ASSERT_EQ(BuildIdentity(entry, oxa,
                            First("design 2d\nline 0,0 20,20\n"
                                  "  link dmrs entity=7 mslink=42\n"
                                  "  link dmrs entity=9 mslink=43\n"),
                            0, identity),
              -1);
    EXPECT_EQ(identity.kind, mdf::kIdentityGeneric);
    EXPECT_EQ(identity.attributeEntity, 9);
    EXPECT_EQ(identity.featureMslink, 0);
    EXPECT_EQ(identity.attributeMslink, 0);
    EXPECT_EQ(identity.summary.type, 3);
}

TEST_F(Identity, TalvenCandidatesAreOnePerLinkage)
{
    mdf::SourceSelection talven;
    talven.sourceType = mdf::kSourceTalvenDirect;
    const FileListEntry entry{"PARCELS", "p.dgn", 1, 2, 3};
    const elements::RawElement& shape = First("design 2d\nshape 0,0 1000,0 1000,1000 0,0\n"
                                              "  link talven number=100 first=5 second=6\n"
                                              "  link talven id=33 number=200 first=7 second=8\n");
    mdf::ElementIdentity identity;
    ASSERT_EQ(BuildIdentity(entry, talven, shape, 1, identity), 0);
    EXPECT_EQ(identity.kind, mdf::kIdentityTalven);
    EXPECT_EQ(identity.linkageNumber, 200);
    EXPECT_EQ(identity.firstShort, 7);
    EXPECT_EQ(identity.secondShort, 8);
    EXPECT_EQ(identity.sid, 2);
    EXPECT_EQ(identity.gid, 3);
    ASSERT_EQ(BuildIdentity(entry, talven, shape, 2, identity), -1);
    EXPECT_EQ(identity.kind, mdf::kIdentityGeneric);
    EXPECT_EQ(identity.secondShort, -1);
    EXPECT_EQ(identity.linkageFlag, 255);
    EXPECT_EQ(identity.summary.type, 6);

    // Any other source: the generic identity without a summary.
    mdf::SourceSelection pdx;
    pdx.sourceType = mdf::kSourcePdx;
    ASSERT_EQ(BuildIdentity(entry, pdx, shape, 0, identity), -1);
    EXPECT_EQ(identity.kind, mdf::kIdentityGeneric);
    EXPECT_EQ(identity.summary.type, 0);
}

} // namespace
} // namespace driver
