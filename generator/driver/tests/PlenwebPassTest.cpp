// plenweb end to end over design files and a marker file written by
// dgnwrite: the marker lists show which identities the pass built, and the
// report shows that nothing failed.
#include <gtest/gtest.h>

#include "dgnwrite/DesignFileWriter.h"
#include "testsupport/Files.h"
#include "testsupport/Program.h"
#include "testsupport/TempDir.h"

namespace {

// Writes design, marker, list and MDF files into the fixture's folder and runs the built plenweb
// on them. The first test compares the marker lists and the report with exact text. The other two
// cut files short and overwrite bytes, and ask only that the run still ends with status 0. The
// damage comes from a generator with a fixed seed, so a failure can be repeated with the same
// bytes.
const std::string kPlenweb = testsupport::buildPath("generator/driver/plenweb");

// The sections refer to each other by name: the display set names feature views, a view names its
// feature set, and a set names its data source. The file lists write roads and parcels in small
// letters and still find Roads and Parcels.
const char* kMdf =
    "[PLX_MAPTYPE]\r\nname=Test\r\n"
    "[DATASOURCE Roads]\r\ntype=OXAdirect\r\ndbname=roads.prj\r\nfentity=3\r\n"
    "[DATASOURCE Parcels]\r\ntype=TLVdirect\r\ndbname=parcels.cfg\r\n"
    "[FEATURESET R]\r\nconnect=Roads\r\nfeatures=\r\n"
    "[FEATURESET P]\r\nconnect=Parcels\r\nfeatures=7\r\n"
    "[FEATURESET M]\r\nconnect=PLX_SESSION_MARKERS\r\nfeatures=fire\r\n"
    "[FEATUREVIEW R]\r\nfeatureset=R\r\ndisplayrule=Red\r\nclick=http://h/r?e=%entity%&m=%mslink%\r\n"
    "[FEATUREVIEW P]\r\nfeatureset=P\r\ndisplayrule=Red\r\n"
    "[FEATUREVIEW M]\r\nfeatureset=M\r\ndisplayrule=Red\r\n"
    "[THRESHOLD Always]\r\ntype=PLX_BY_RANGE\r\nminwidth=\r\nmaxwidth=\r\n"
    "[DISPLAYSET Main]\r\nthreshold=Always\r\ndisplay=R,P\r\nhotspot=R\r\nmarkers=M\r\n"
    "[DISPLAYRULE Red]\r\ncolor=3\r\n";

class PlenwebPass : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return folder_ / name; }
    // The check is EXPECT and not ASSERT because a fatal assertion cannot be used in a function
    // that returns a value; after a failed write the test goes on with the path.
    std::string Design(const std::string& name, const std::string& description) const
    {
        std::string error;
        EXPECT_EQ(dgnwrite::WriteFileFromDescription(description, File(name), error), 0) << error;
        return File(name);
    }
    static int Run(const std::vector<std::string>& arguments)
    {
        return testsupport::runProgram(arguments).exitStatus;
    }

    testsupport::TempDir folder_{"plenweb-pass"};
};

} // namespace

TEST_F(PlenwebPass, IdentitiesReachTheMarkerListsAndNothingFails)
{
    // Only the line carries links. The cell and the text have none, so they must add nothing to
    // the lists.
    const std::string roads = Design(
        "roads.dgn", "design 2d\nunits uor-per-sub=1000 sub-per-master=1\n"
                     "line 0,0 1000,1000\n  link dmrs entity=3 mslink=1234\n  link dmrs entity=7 mslink=42\n"
                     "cell\n  line 0,0 10,10\n  arc center=0,0 axes=100 start=0 sweep=90\nend\n"
                     "text origin=0,0 height=100 \"R1\"\n");
    const std::string parcels = Design("parcels.dgn", "design 2d\n"
                                                      "shape 0,0 1000,0 1000,1000 0,0\n"
                                                      "  link talven number=100 first=5 second=6\n"
                                                      "  link talven number=200 first=7 second=8\n");
    // The MDF's marker feature set names only fire; the water marker is in no set.
    const std::string markers = Design("sess42.mrk", "markers\n"
                                                     "marker name=fire id=F-1\n  line 0,0 500,500\nend\n"
                                                     "marker name=water\n  line 0,0 500,500\nend\n");
    const std::string list =
        folder_.write("files.lst", "roads " + roads + " 5\nparcels " + parcels + " 1 2 3\n");
    const std::string mdf = folder_.write("map.mdf", kMdf);

    const testsupport::ProgramResult run =
        testsupport::runProgram({kPlenweb, "-f", list, "-m", mdf, "-M", markers, "-l", File("entities.lst"),
                                 "-L", File("features.lst"), "-r", File("report.log"), "-d", "1"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.standardOutput, "");
    // After the source name come the 5 from the file list, the entity 7 of the second link, then
    // the mslinks 1234 and 42 of the first and second. The closing 1536 is the element's offset,
    // just after the control block.
    EXPECT_EQ(testsupport::readFile(File("entities.lst")), "ROADS|5|7|1234|42|" + roads + "|1536\n");
    // One shape with two links gives two lines with the same offset. The numbers 1, 2 and 3 come
    // from the file list, the next three from the link.
    EXPECT_EQ(testsupport::readFile(File("features.lst")), "PARCELS|1|2|3|100|5|6|0|" + parcels +
                                                               "|1536\n"
                                                               "PARCELS|1|2|3|200|7|8|0|" +
                                                               parcels + "|1536\n");
    EXPECT_EQ(testsupport::readFile(File("report.log")), "");
}

TEST_F(PlenwebPass, RandomAndTruncatedDesignFilesNeverEndTheRun)
{
    std::string good;
    {
        dgnwrite::Bytes bytes;
        std::string error;
        ASSERT_EQ(
            dgnwrite::BuildFileFromDescription(
                "design 2d\nline 0,0 10,10\nlinestring 0,0 5,5 9,0\ncshape\n  line 0,0 5,0\n  line 5,0 0,0\nend\n"
                "text origin=1,1 height=2 \"ABC\"\n",
                bytes, error),
            0)
            << error;
        good.assign(bytes.begin(), bytes.end());
    }
    std::string list;
    // Unsigned, so that the multiplication below wraps at 32 bits, which the generator relies on.
    std::uint32_t state = 42;
    for (int i = 0; i < 12; ++i) {
        // The 1536 bytes of the control block stay whole, followed by 1/13 of the elements for the
        // first file up to 12/13 for the last, so each file is cut somewhere.
        std::string bytes = good.substr(0, 1536 + (good.size() - 1536) * (i + 1) / 13);
        // Starts 4 bytes into the first element and moves on by 1 to 16 bytes, 1 plus the top four
        // bits of the state. Only files with an odd number are overwritten; the even ones are just
        // cut.
        for (std::size_t at = 1540; at < bytes.size(); at += 1 + (state >> 28)) {
            state = state * 1103515245u + 12345u;
            if (i % 2) bytes[at] = static_cast<char>(state >> 24);
        }
        list += folder_.write("damaged" + std::to_string(i) + ".dgn", bytes) + "\n";
    }
    std::string noise(1536 + 4096, '\0');
    // Puts type 9 into the first element's header. Without it the file would be skipped as no
    // design file and the random bytes after it would not be read as elements.
    noise[1] = 9;
    for (std::size_t at = 1536; at < noise.size(); ++at) {
        state = state * 1103515245u + 12345u;
        noise[at] = static_cast<char>(state >> 24);
    }
    list += folder_.write("noise.dgn", noise) + "\n";
    // All 13 files go through one run, so trouble in one must not keep the next from being read.
    EXPECT_EQ(Run({kPlenweb, "-f", folder_.write("files.lst", list), "-r", File("report.log")}), 0);
}

TEST_F(PlenwebPass, DamagedMarkerFilesEndTheSessionMarkersOnly)
{
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(
                  "markers\n"
                  "marker name=fire\n  shape 0,0 100,0 100,50 0,0\nend\n"
                  "marker name=fire endword\n  cell\n    line 0,0 10,10\n  end\nend\n"
                  "marker name=fire\n  text origin=0,0 height=5 \"F\"\nend\n",
                  bytes, error),
              0)
        << error;
    const std::string roads = Design("roads.dgn", "design 2d\nline 0,0 10,10\n");
    const std::string list = folder_.write("files.lst", "roads " + roads + "\n");
    const std::string mdf = folder_.write("map.mdf", kMdf);
    std::uint32_t state = 7;
    for (int i = 0; i < 16; ++i) {
        // Keeps 1/16 of the file in the first round and all of it in the last. That last round has
        // an odd number and is overwritten, so no round uses the intact file.
        std::string damaged(bytes.begin(), bytes.begin() + long(bytes.size() * (i + 1) / 16));
        // The test of i in the condition keeps even rounds from being overwritten at all. Starting
        // at 0 lets the damage reach the first header too; the steps are 3 to 10 bytes.
        for (std::size_t at = 0; i % 2 && at < damaged.size(); at += 3 + (state >> 29)) {
            state = state * 1103515245u + 12345u;
            damaged[at] = static_cast<char>(state >> 24);
        }
        const std::string markers = folder_.write("damaged.mrk", damaged);
        EXPECT_EQ(Run({kPlenweb, "-f", list, "-m", mdf, "-M", markers}), 0) << i;
    }
}
