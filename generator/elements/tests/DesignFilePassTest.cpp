// The pass over design files and marker files written by dgnwrite, with a
// map definition stood in for by plain selection functions.
#include "MapContext.h"
#include "dgnwrite/DesignFileWriter.h"
#include "elements/DesignFilePass.h"
#include "output/Plx.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace elements;

namespace {

// Runs ReadDesignFile and ReadSessionMarkers over real files in a temporary folder and checks what
// reaches the display list of context_, which identities were offered for matching and what was
// reported. Most files come from a textual description that dgnwrite turns into bytes; some tests
// damage or extend those bytes first. The Pass fixture stands in for the map definition: select
// looks a source up in sources_, and match records the identity in seen_ before asking accept_.
// The reads of one test share settings_, where a zero uorsPerMasterUnit is filled in by the first
// file read, so a test resets it when the next file must use its own units.
std::string Folder()
{
    // The static initializer runs on the first call only, so the tests of one process share the
    // folder, and a file name used again overwrites the earlier file.
    static const std::string folder = [] {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/plenvia-pass-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

// A failed write is recorded with the writer's message, but the path is still returned; the
// calling test then goes on and usually fails a second time at the read.
std::string WriteDesign(const std::string& name, const std::string& description)
{
    const std::string path = Folder() + "/" + name;
    std::string error;
    EXPECT_EQ(dgnwrite::WriteFileFromDescription(description, path, error), 0) << error;
    return path;
}

// Builds the same description in memory to learn where the writer puts each element, so that a
// test can expect exact file offsets without working them out by hand.
std::vector<dgnwrite::WrittenElement> Listing(const std::string& description)
{
    dgnwrite::Description parsed;
    std::string error;
    dgnwrite::Bytes bytes;
    std::vector<dgnwrite::WrittenElement> listing;
    EXPECT_EQ(dgnwrite::ParseDescription(description, parsed, error), 0) << error;
    EXPECT_EQ(dgnwrite::BuildFile(parsed, bytes, error, &listing), 0) << error;
    return listing;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh context and fresh recorders. The lambdas set in SetUp capture this, so
// copies of pass_.hooks given to a second pass still record into the same fixture.
class Pass : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(PLXInitialize(&context_), 0);
        settings_.context = context_;
        // Zero means that no units are known yet; the first design file read then supplies them
        // from its control block.
        settings_.uorsPerMasterUnit = 0;
        settings_.colorTableFile = "!";
        settings_.errorText = &errorText_;
        // Messages about a whole file are kept as "message text", those about an element as
        // "message, text, offset". Both go into reports_, so an empty reports_ means that neither
        // kind was raised.
        settings_.report = [this](std::string_view m, std::string_view t) {
            reports_.push_back(std::string(m) + " " + std::string(t));
        };
        pass_.reportElement = [this](std::string_view m, std::string_view p, long offset) {
            reports_.push_back(std::string(m) + ", " + std::string(p) + ", " + std::to_string(offset));
        };
        // The window is copied before the lookup, so lastWindow_ is set even when the source turns
        // out to be unknown. Only a successful selection is counted, because a refused one leaves
        // nothing to release.
        pass_.hooks.select = [this](std::string& source,
                                    const double window[4]) -> std::optional<SourceInfo> {
            std::copy(window, window + 4, lastWindow_);
            auto it = sources_.find(source);
            if (it == sources_.end()) return std::nullopt;
            ++selections_;
            return it->second;
        };
        // Undoes one counted selection. A balance of zero after a read shows that every successful
        // select was paired with a release, also on the paths that skip a file.
        pass_.hooks.release = [this] { --selections_; };
        // The identity is recorded before accept_ decides, so seen_ lists refused candidates too,
        // in the order they were tried.
        pass_.hooks.match = [this](const mdf::ElementIdentity& identity, ElementMatch& match) {
            seen_.push_back(identity);
            if (!accept_(identity)) return false;
            // The match points at the fixture's own rule_ and not at a copy, so one set of display
            // attributes serves every accepted element.
            match.draw = &rule_;
            return true;
        };
    }
    void TearDown() override { PLXTerminate(context_); }

    long DisplayCount() const { return context_->displayCount; }

    MapContext* context_ = nullptr;
    TranslationSettings settings_;
    MarkerLists lists_;
    // The pass works on settings_ itself: tests change settings_ after this construction and read
    // the units found by the pass back from it. Both settings_ and lists_ are declared earlier, so
    // they are constructed before pass_ and destroyed after it.
    DesignFilePass pass_{settings_, lists_, true, {}, {}};
    std::map<std::string, SourceInfo> sources_;
    std::function<bool(const mdf::ElementIdentity&)> accept_ = [](const mdf::ElementIdentity&) {
        return true;
    };
    mdf::DisplayAttributes rule_;
    std::vector<mdf::ElementIdentity> seen_;
    std::string errorText_;
    std::vector<std::string> reports_;
    double lastWindow_[4] = {};
    int selections_ = 0;
};

// Both files hold the same line and differ only in their units: 1000 * 10 = 10000 UORs per master
// unit in the first, 1 * 1 = 1 in the second. Which units were used therefore shows in the
// coordinates.
const char* kTwoFiles[] = {
    "design 2d\nunits uor-per-sub=1000 sub-per-master=10\nline 10000,20000 30000,20000\n",
    "design 2d\nunits uor-per-sub=1 sub-per-master=1\nline 10000,20000 30000,20000\n",
};

} // namespace

TEST_F(Pass, UnitsComeFromTheFirstControlBlockAndLinesArriveInMasterUnits)
{
    // Without a map definition the empty source name needs no entry in sources_, and elements are
    // drawn without being matched by a rule.
    pass_.mapDefinitionLoaded = false;
    FileEntry first{"", WriteDesign("first.dgn", kTwoFiles[0])};
    FileEntry second{"", WriteDesign("second.dgn", kTwoFiles[1])};
    ASSERT_EQ(ReadDesignFile(first, pass_), 0);
    EXPECT_EQ(settings_.uorsPerMasterUnit, 10000);
    ASSERT_EQ(ReadDesignFile(second, pass_), 0);
    // The second file asks for 1 UOR per master unit, but the value found first stays in force for
    // the whole run, so files drawn together share one scale.
    EXPECT_EQ(settings_.uorsPerMasterUnit, 10000);
    ASSERT_EQ(DisplayCount(), 2);
    const EntryGeometry& g = *context_->displayHead->geometry;
    ASSERT_EQ(g.count, 2);
    EXPECT_DOUBLE_EQ(g.points[0].x, 1);
    EXPECT_DOUBLE_EQ(g.points[0].y, 2);
    EXPECT_DOUBLE_EQ(g.points[1].x, 3);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(Pass, TheSelectionWindowIsTheClipRectangleInMasterUnits)
{
    // Each case rewrites the same file and lists the window that select must receive together with
    // the exact reports.
    struct Case {
        bool clip;
        bool unusableUnits; // UORs per subunit cleared in the control block
        std::vector<double> window;
        std::vector<std::string> reports;
    };
    const std::string path = Folder() + "/window.dgn";
    const Case cases[] = {
        // The first file's own units convert its clip rectangle.
        {true, false, {1, 2, 3, 4}, {}},
        {false, false, {0, 0, 0, 0}, {}},
        // Unusable units: 1 UOR per master unit, for the window too.
        {true,
         true,
         {10000, 20000, 30000, 40000},
         {"Invalid units in design file, 1 UOR per master unit used " + path}},
    };
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(
                  "design 2d\nunits uor-per-sub=1000 sub-per-master=10\nline 10000,20000 30000,40000\n",
                  bytes, error),
              0)
        << error;
    sources_["ROADS"] = SourceInfo{mdf::kSourceOxaDirect, 3};
    for (const Case& c : cases) {
        dgnwrite::Bytes file = bytes;
        // Works on a copy of the bytes, so the next case starts again from an intact control
        // block.
        if (c.unusableUnits) std::fill(file.begin() + 1116, file.begin() + 1120, 0);
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before the pass opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
        // The previous case left its units here; without the reset this file's own units would be
        // ignored and the unusable ones would go unreported.
        settings_.uorsPerMasterUnit = 0;
        settings_.clip = c.clip;
        const double clip[4] = {10000, 20000, 30000, 40000};
        std::copy(clip, clip + 4, settings_.clipRectangle);
        reports_.clear();
        ASSERT_EQ(ReadDesignFile({"ROADS", path}, pass_), 0);
        // With usable units the corner 10000,20000 gives 10000 / 10000 = 1 and 20000 / 10000 = 2;
        // with 1 UOR per master unit the clip numbers pass through unchanged. Without clipping the
        // window is all zeros.
        EXPECT_EQ(std::vector<double>(lastWindow_, lastWindow_ + 4), c.window) << c.unusableUnits;
        EXPECT_EQ(reports_, c.reports);
    }
}

TEST_F(Pass, MissingFilesNonDesignFilesAndUnknownSources)
{
    sources_["ROADS"] = SourceInfo{mdf::kSourceOxaDirect, 3};
    const std::string notDesign = Folder() + "/notes.txt";
    std::ofstream(notDesign) << "not a design file at all, but long enough to hold a header";

    // A file that cannot be opened or is no design file costs one report and the result stays 0,
    // so the remaining files of a run can still be read.
    EXPECT_EQ(ReadDesignFile({"ROADS", Folder() + "/missing.dgn"}, pass_), 0);
    EXPECT_EQ(ReadDesignFile({"ROADS", notDesign}, pass_), 0);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0], "Cannot open input file, file skipped " + Folder() + "/missing.dgn");
    EXPECT_EQ(reports_[1], "Invalid VTF file (NO TYPE 9), file skipped " + notDesign);
    EXPECT_EQ(selections_, 0); // every selection was released

    // The file itself is good, but RIVERS is not in sources_, so select returns nothing. Unlike a
    // bad file, this makes the read return 1.
    FileEntry unknown{"RIVERS", WriteDesign("rivers.dgn", kTwoFiles[0])};
    EXPECT_EQ(ReadDesignFile(unknown, pass_), 1);
}

TEST_F(Pass, ClipKeepsElementsTouchingTheEdgeAndSkipsCellsOutsideWithTheirComponents)
{
    const std::string description = "design 2d\n"
                                    "line 1000,500 2000,500\n" // touches the clip's right edge x = 1000
                                    "cell name=TREE\n"
                                    "  line 5000,5000 6000,6000\n"
                                    "  line 5000,6000 6000,5000\n"
                                    "end\n"
                                    "line 1001,0 1500,0\n"    // outside
                                    "line 100,100 200,200\n"; // inside
    pass_.mapDefinitionLoaded = false;
    settings_.uorsPerMasterUnit = 1000;
    settings_.clip = true;
    // The clip rectangle is in UORs while the display list is in master units, hence 1000 here and
    // 1.0 below.
    const double clip[4] = {0, 0, 1000, 1000};
    std::copy(clip, clip + 4, settings_.clipRectangle);
    ASSERT_EQ(ReadDesignFile({"", WriteDesign("clip.dgn", description)}, pass_), 0);
    // Of the elements in the file only the first and the last line are drawn. The head starts at
    // 1000 / 1000 = 1.0, which shows that touching the edge counts as inside, and the tail at 100
    // / 1000 = 0.1.
    ASSERT_EQ(DisplayCount(), 2);
    EXPECT_DOUBLE_EQ(context_->displayHead->geometry->points[0].x, 1.0);
    EXPECT_DOUBLE_EQ(context_->displayTail->geometry->points[0].x, 0.1);
}

TEST_F(Pass, OxaIdentityWithAttributeLinkageAndItsEntityMarkerLine)
{
    const std::string description = "design 2d\n"
                                    "line 0,0 1000,1000\n"
                                    "  link dmrs entity=3 mslink=1234\n"
                                    "  link dmrs entity=7 mslink=42\n"
                                    "line 0,0 10,10\n"
                                    "line 0,0 20,20\n"
                                    "  link dmrs entity=7 mslink=42\n"
                                    "  link dmrs entity=9 mslink=43\n";
    const std::string path = WriteDesign("oxa.dgn", description);
    const auto listing = Listing(description);
    // The number 3 is the entity that marks a feature linkage for this source. On the first line
    // entity=3 therefore supplies the feature mslink 1234, and entity=7 becomes the attribute
    // linkage.
    sources_["ROADS"] = SourceInfo{mdf::kSourceOxaDirect, 3};
    const std::string entityList = Folder() + "/entities.txt";
    MarkerLists lists(entityList, Folder() + "/features.txt");
    // A second pass is needed because pass_ is tied to lists_, which has no file names. It borrows
    // the fixture's hooks, so seen_ and the selection count keep working.
    DesignFilePass pass{settings_, lists, true, pass_.hooks, pass_.reportElement};

    FileEntry entry{"ROADS", path, 5, -1, -1};
    ASSERT_EQ(ReadDesignFile(entry, pass), 0);
    // Closing the lists first makes sure that their lines are in the files before they are read
    // back.
    lists.Close();
    ASSERT_EQ(seen_.size(), 3u);
    const mdf::ElementIdentity& oxa = seen_[0];
    EXPECT_EQ(oxa.kind, mdf::kIdentityOxa);
    EXPECT_EQ(oxa.featureMslink, 1234);
    EXPECT_EQ(oxa.attributeEntity, 7);
    EXPECT_EQ(oxa.attributeMslink, 42);
    EXPECT_EQ(oxa.summary.type, 3);
    EXPECT_EQ(oxa.column3, 5);
    EXPECT_EQ(seen_[1].kind, mdf::kIdentityGeneric); // no linkages: matched once, generic
    EXPECT_EQ(seen_[1].attributeEntity, 0);
    // Only attribute linkages: generic, with the entity of the last of them.
    EXPECT_EQ(seen_[2].kind, mdf::kIdentityGeneric);
    EXPECT_EQ(seen_[2].attributeEntity, 9);
    EXPECT_EQ(seen_[2].featureMslink, 0);
    EXPECT_EQ(seen_[2].attributeMslink, 0);
    EXPECT_EQ(seen_[2].summary.type, 3);
    // The comparison covers the whole file, so it also proves that the two generic elements wrote
    // no line. Index 1 of the listing is the first line element, since the writer puts an element
    // of its own ahead of it.
    EXPECT_EQ(ReadText(entityList),
              "ROADS|5|7|1234|42|" + path + "|" + std::to_string(listing[1].offset) + "\n");
    EXPECT_EQ(access((Folder() + "/features.txt").c_str(), F_OK), -1); // never written, never created
    EXPECT_EQ(DisplayCount(), 3);
}

TEST_F(Pass, TalvenElementWithTwoCandidatesUsesTheFirstThatMatches)
{
    const std::string description = "design 2d\n"
                                    "shape 0,0 1000,0 1000,1000 0,0\n"
                                    "  link talven number=100 first=5 second=6\n"
                                    "  link talven id=33 number=200 first=7 second=8\n";
    const std::string path = WriteDesign("talven.dgn", description);
    sources_["PARCELS"] = SourceInfo{mdf::kSourceTalvenDirect, 0};
    // Refuses the linkage numbered 100, which comes first, so the pass has to go on to the second
    // candidate.
    accept_ = [](const mdf::ElementIdentity& id) { return id.kind == 'F' && id.linkageNumber == 200; };
    const std::string featureList = Folder() + "/talven-features.txt";
    MarkerLists lists("", featureList);
    DesignFilePass pass{settings_, lists, true, pass_.hooks, pass_.reportElement};
    ASSERT_EQ(ReadDesignFile({"PARCELS", path, 1, 2, 3}, pass), 0);
    lists.Close();
    // Two identities and not three: once the second candidate matched, the generic identity was
    // not tried.
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].linkageNumber, 100);
    EXPECT_EQ(seen_[1].linkageNumber, 200);
    EXPECT_EQ(seen_[1].firstShort, 7);
    EXPECT_EQ(DisplayCount(), 1);
    const std::string lines = ReadText(featureList);
    // The refused candidate is listed as well, so the feature list holds both linkages whatever
    // the matching decides. The offset 1536 is that of the first element after the control block.
    EXPECT_NE(lines.find("PARCELS|1|2|3|100|5|6|0|" + path + "|1536\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("PARCELS|1|2|3|200|7|8|0|"), std::string::npos);

    // Matching neither candidate, the generic identity is tried last.
    seen_.clear();
    accept_ = [](const mdf::ElementIdentity&) { return false; };
    MarkerLists none;
    // Uses lists without file names, so this second read cannot add lines to the feature list
    // checked above.
    DesignFilePass quiet{settings_, none, true, pass_.hooks, pass_.reportElement};
    ASSERT_EQ(ReadDesignFile({"PARCELS", path}, quiet), 0);
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[2].kind, mdf::kIdentityGeneric);
    // The generic identity carries no linkage, so its linkage fields hold -1 and 255 in place of
    // values taken from the element.
    EXPECT_EQ(seen_[2].secondShort, -1);
    EXPECT_EQ(seen_[2].linkageFlag, 255);
}

TEST_F(Pass, UnmatchedComplexElementsLetTheirComponentsBeMatchedAlone)
{
    const std::string description = "design 2d\n"
                                    "chain\n"
                                    "  line 0,0 1000,0\n"
                                    "  line 1000,0 1000,1000\n"
                                    "end\n";
    sources_["S"] = SourceInfo{mdf::kSourcePdx, 0};
    // Accepts lines only, so the chain's header is refused and its components have to be offered
    // one by one.
    accept_ = [](const mdf::ElementIdentity& id) { return id.summary.type == 3; };
    ASSERT_EQ(ReadDesignFile({"S", WriteDesign("chain.dgn", description)}, pass_), 0);
    // PDX sources have no summary in their generic identity: nothing matches.
    EXPECT_EQ(DisplayCount(), 0);
    // The header and both of its lines were offered and refused; the empty display is not due to
    // components being passed over.
    EXPECT_EQ(seen_.size(), 3u);

    sources_["S"] = SourceInfo{mdf::kSourceOxaDirect, 3};
    seen_.clear();
    ASSERT_EQ(ReadDesignFile({"S", WriteDesign("chain.dgn", description)}, pass_), 0);
    // Again three identities, but an OXA source fills in the summary: the header is refused for
    // its type, and the two lines are accepted and drawn.
    EXPECT_EQ(seen_.size(), 3u);
    EXPECT_EQ(DisplayCount(), 2);
}

TEST_F(Pass, SessionMarkersAreMatchedByNameAndDrawnAboveTheOverlayFloor)
{
    const std::string description = "markers\n"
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
                                    "end\n";
    const std::string path = WriteDesign("session.mrk", description);
    // Session markers have no file entry to name their source, so the selection is registered
    // under the fixed source name.
    sources_[mdf::kSessionMarkerSource] = SourceInfo{mdf::kSourceSessionMarkers, 0};
    // The comparison is case-sensitive, so the third marker, named Fire, is offered but not drawn.
    accept_ = [](const mdf::ElementIdentity& id) {
        return id.markerName == "fire" || id.markerName == "water";
    };
    settings_.uorsPerMasterUnit = 10;
    std::FILE* markers = std::fopen(path.c_str(), "rb");
    ASSERT_NE(markers, nullptr);
    ASSERT_EQ(ReadSessionMarkers(markers, path, pass_), 0);
    // ReadSessionMarkers reads from a stream it is given and leaves it open, so the test closes
    // it.
    std::fclose(markers);
    // One identity for each marker, not for each element: the two lines inside the water marker's
    // cell are drawn on the strength of the marker's own match.
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].kind, mdf::kIdentitySessionMarker);
    EXPECT_EQ(seen_[0].markerId, "F-17");
    ASSERT_EQ(DisplayCount(), 3);
    const DisplayEntry* shape = context_->displayHead;
    EXPECT_EQ(shape->overlay, kSessionMarkerOverlayFloor);
    EXPECT_NE(shape->group, 0);
    EXPECT_NE(shape->next->group, shape->group); // each marker its own group
    // The water marker's two lines share one group. Together with the fire shape they make up the
    // three entries.
    EXPECT_EQ(shape->next->group, shape->next->next->group);
    // The current group is back to 0 after the read, so whatever is drawn next does not join the
    // last marker's group.
    EXPECT_EQ(context_->group, 0);
    EXPECT_EQ(selections_, 0);
}

TEST_F(Pass, DamagedFilesAreReadAsFarAsTheyGo)
{
    const std::string description = "design 2d\nunits uor-per-sub=10\n"
                                    "line 0,0 1000,1000\n"
                                    "linestring 0,0 10,10 20,0\n"
                                    "cshape components=9\n  line 0,0 10,0\n  line 10,0 0,0\nend\n"
                                    "text origin=0,0 height=10 \"ABC\"\n";
    dgnwrite::Bytes bytes;
    std::string error;
    ASSERT_EQ(dgnwrite::BuildFileFromDescription(description, bytes, error), 0) << error;
    pass_.mapDefinitionLoaded = false;
    rule_.fillColor = "3";
    // Every cut of the file, and a few corruptions, are read without harm.
    for (std::size_t cut = 1; cut < bytes.size(); cut += 7) {
        std::vector<unsigned char> damaged(bytes.begin(), bytes.begin() + long(cut));
        // Flips bits in the third byte from the end. Past 1540 that byte lies at 1538 or later, so
        // the control block stays intact; the first cut that qualifies is 1548, which changes byte
        // 1545.
        if (cut % 3 == 0 && cut > 1540) damaged[cut - 3] ^= 0xA5;
        const std::string path = Folder() + "/damaged.dgn";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()), long(damaged.size()));
        settings_.uorsPerMasterUnit = 0;
        // Even a cut inside the control block must give 0: a damaged file is not an error that
        // stops the run.
        EXPECT_EQ(ReadDesignFile({"", path}, pass_), 0);
    }
}

TEST_F(Pass, ThreeDimensionalFilesAreDecodedIn3D)
{
    const std::string description = "design 3d\nunits uor-per-sub=100 sub-per-master=10\n"
                                    "line 1000,2000,3000 4000,5000,6000\n"
                                    "arc center=0,0,500 axes=1000 start=0 sweep=90\n"
                                    "text origin=1000,1000,1000 height=1000 rotation=30 \"T\"\n";
    pass_.mapDefinitionLoaded = false;
    ASSERT_EQ(ReadDesignFile({"", WriteDesign("three.dgn", description)}, pass_), 0);
    ASSERT_EQ(DisplayCount(), 3);
    const DisplayEntry* line = context_->displayHead;
    // The units give 100 * 10 = 1000 UORs per master unit, so 4000,5000 becomes 4, 5. Decoding the
    // file as 2D would take the z values for coordinates.
    EXPECT_DOUBLE_EQ(line->geometry->points[1].x, 4);
    EXPECT_DOUBLE_EQ(line->geometry->points[1].y, 5);
    const DisplayEntry* arc = line->next;
    // The 90 degree sweep is drawn as ten steps of 9 degrees, hence 11 points, from (1, 0) to (0,
    // 1) for a radius of 1000 / 1000 = 1.
    ASSERT_EQ(arc->geometry->count, 11);
    EXPECT_NEAR(arc->geometry->points[0].x, 1, 1e-6);
    EXPECT_NEAR(arc->geometry->points[10].y, 1, 1e-6);
    const DisplayEntry* text = arc->next;
    EXPECT_EQ(text->geometry->kind, kGeometryText);
    EXPECT_EQ(text->symbology.angle, 0.0f); // 3D texts are not rotated
    EXPECT_NEAR(text->symbology.size, 1.0, 1e-3);
}

TEST_F(Pass, DeletedElementsAndWhatFollowsTheEndMarkerAreNeverTranslated)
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
    // Appends a second set of the same elements behind the end word. The tail has to be a separate
    // copy, because a vector cannot insert a range of itself. Reading past the end word would draw
    // four entries instead of two.
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const std::string path = Folder() + "/deleted.dgn";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    pass_.mapDefinitionLoaded = false;
    settings_.uorsPerMasterUnit = 1000;
    ASSERT_EQ(ReadDesignFile({"", path}, pass_), 0);
    // The deleted cell's component is not deleted and is drawn on its own:
    // a deleted header leaves its components to the pass.
    ASSERT_EQ(DisplayCount(), 2);
    // The component's end 10 / 1000 gives 0.01 and the last line's end 2000 / 1000 gives 2.0; the
    // deleted line would have shown up as 1.0.
    EXPECT_DOUBLE_EQ(context_->displayHead->geometry->points[1].x, 0.01);
    EXPECT_DOUBLE_EQ(context_->displayTail->geometry->points[1].x, 2.0);
}

TEST_F(Pass, TextNodesChainsAndRotatedEllipsesIn2DAnd3D)
{
    for (const char* kind : {"2d", "3d"}) {
        // Each round needs an empty display list, so the context is replaced. settings_ must be
        // pointed at the new one, and TearDown later ends the context of the last round.
        PLXTerminate(context_);
        ASSERT_EQ(PLXInitialize(&context_), 0);
        settings_.context = context_;
        settings_.uorsPerMasterUnit = 1000;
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
        pass_.mapDefinitionLoaded = false;
        ASSERT_EQ(ReadDesignFile({"", WriteDesign(std::string("nodes") + kind + ".dgn", description)}, pass_),
                  0);
        std::vector<const DisplayEntry*> entries;
        // Collects the linked list in drawing order, so the entries can be checked by index: two
        // texts, the chain's line and arc, then the ellipse.
        for (const DisplayEntry* e = context_->displayHead; e; e = e->next) entries.push_back(e);
        ASSERT_EQ(entries.size(), 5u) << kind;
        EXPECT_STREQ(entries[0]->geometry->text, "ONE");
        EXPECT_STREQ(entries[1]->geometry->text, "TWO");
        EXPECT_NE(entries[0]->group, 0);
        EXPECT_EQ(entries[0]->group, entries[1]->group);
        // The text node and the chain each get a group of their own, shared by their components,
        // while the single ellipse further down stays in group 0.
        EXPECT_NE(entries[2]->group, entries[0]->group);
        EXPECT_EQ(entries[2]->group, entries[3]->group);
        const EntryGeometry& arc = *entries[3]->geometry;
        ASSERT_EQ(arc.count, 11) << kind;
        // The arc starts at 270 degrees around (1, 1) with radius 1, which is (1, 0), the point
        // where the chain's line ends. A 90 degree sweep takes it to (2, 1).
        EXPECT_NEAR(arc.points[0].x, 1, 1e-6);
        EXPECT_NEAR(arc.points[0].y, 0, 1e-6);
        EXPECT_NEAR(arc.points[10].x, 2, 1e-6);
        EXPECT_NEAR(arc.points[10].y, 1, 1e-6);
        const EntryGeometry& ellipse = *entries[4]->geometry;
        EXPECT_EQ(entries[4]->group, 0);
        // The centre is (5, 5). Turned by 90 degrees, the primary axis of length 2 points up to
        // (5, 7), and the secondary axis of length 1 points left to (4, 5).
        EXPECT_NEAR(ellipse.firstEnd.x, 5, 1e-6) << kind; // the primary axis turned 90 degrees
        EXPECT_NEAR(ellipse.firstEnd.y, 7, 1e-6) << kind;
        EXPECT_NEAR(ellipse.secondEnd.x, 4, 1e-6) << kind;
        EXPECT_NEAR(ellipse.secondEnd.y, 5, 1e-6) << kind;
    }
}
