/*
 * Builds map documents for the tests by driving the editor windows as a user would: add a window,
 * fill in its fields, choose from its lists and accept it with ok(). Definitions name one another,
 * so a test creates a source before its feature set, then the view, and a threshold before the
 * display set. The steps are checked with EXPECT, so a refused one is reported while the test runs
 * on. Written text is judged by the generator's own loader, which reads it from a file and reports
 * through a log. All windows of a fixture live in its one document, and prompts take their replies
 * from its scripted ui.
 */
#include "AdminFixture.h"

#include "common/IniFile.h"
#include "mdf/MapDefinition.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace admintest {

using namespace editors;

// The last line gets its line end too: the lines a and an empty one give a, CR LF, CR LF. No lines
// give an empty text.
std::string Crlf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The Created line is fixed text, so an exact comparison holds only for a document written with
// the matching stamp; the tests pass kStamp.
std::vector<std::string> HeaderLines(const std::string& name, const std::string& description, bool colors)
{
    std::vector<std::string> lines{";" + std::string(64, '='),
                                   "; Plenvia Web Map - MDF File.  Created 12/23/97 by webadmin",
                                   "",
                                   "[PLX_MAPTYPE]",
                                   "name=" + name,
                                   "description=" + description};
    // These are the values expected when no colours were set; a test with other colours has to
    // look for its own lines.
    if (colors) {
        lines.push_back("framecolor=#000000");
        lines.push_back("bordercolor=#000000");
    }
    lines.push_back("");
    return lines;
}

// Lays out a small project on disk. The paths are kept in members because the tests expect config
// and seed to appear in the written file as dbname and seedfile.
TalvenProject::TalvenProject(const testsupport::TempDir& dir)
{
    folder = dir / "talven";
    std::filesystem::create_directories(folder + "/field/rules");
    seed = folder + "/seed.dgn";
    std::filesystem::copy_file(testsupport::sourcePath("samples/project/dgn/seed.dgn"), seed);
    featureDta = folder + "/field/rules/feature.dta";
    // Three ordinary entries, followed by one with number 0 and one line without an equals sign,
    // so that reading the table also meets lines that are not usable entries.
    testsupport::writeFile(featureDta, "TALVEN feature table\r\n"
                                       "101=Hydrant\r\n"
                                       "102=Tree\r\n"
                                       "201=Water Main\r\n"
                                       "0=Never listed\r\n"
                                       "no equals sign\r\n");
    config = folder + "/talven.ini";
    // Ties the pieces together: SearchPath leads to the field folder that holds rules/feature.dta,
    // and DefaultMasterFile names the seed file, which talvenSource() expects the window to take
    // over.
    testsupport::writeFile(config, "[Field View]\r\n"
                                   "SearchPath=" +
                                       folder +
                                       "/field;\r\n"
                                       "[Defaults]\r\n"
                                       "DefaultMasterFile=" +
                                       seed + "\r\n");
}

std::string TalvenEntry(const std::string& name, long number)
{
    // Uses the program's own formatting, so the tests find an entry in the list without repeating
    // its layout.
    return TalvenCatalogueEntry(name, number);
}

frmFeatView& AddFeatureView(document::MdfDocument& doc, const std::string& name,
                            const std::string& featureSet, const std::string& rule, const std::string& click)
{
    // The cast is not checked at run time: the Kind passed to add() has to belong to the window
    // type named here. The other helpers rely on the same pairing.
    auto& view = static_cast<frmFeatView&>(doc.add(Kind::FeatureView));
    view.setName(name);
    EXPECT_TRUE(view.chooseFeatureSet(featureSet));
    EXPECT_TRUE(view.chooseDisplayRule(rule));
    view.setClick(click);
    EXPECT_TRUE(view.ok()) << name;
    return view;
}

// The limits are strings as a user types them, so a test can pass an empty maximum for no upper
// limit or a number such as 12.50 that ok() normalises.
frmThreshold& AddThreshold(document::MdfDocument& doc, const std::string& name, const std::string& min,
                           const std::string& max)
{
    auto& threshold = static_cast<frmThreshold&>(doc.add(Kind::Threshold));
    threshold.setName(name);
    threshold.setMinimum(min);
    threshold.setMaximum(max);
    EXPECT_TRUE(threshold.ok()) << name;
    return threshold;
}

frmDisplay& AddDisplaySet(document::MdfDocument& doc, const std::string& name,
                          const std::string& thresholdName, const std::vector<std::string>& display,
                          const std::vector<std::string>& hotspot)
{
    auto& set = static_cast<frmDisplay&>(doc.add(Kind::DisplaySet));
    set.setName(name);
    EXPECT_TRUE(set.chooseThreshold(thresholdName));
    // Views are selected one by one by name, and a view may be in both lists. A name that cannot
    // be selected fails the test here instead of silently missing from the file.
    for (const std::string& view : display) EXPECT_TRUE(set.setSelected(ViewList::Display, view, true));
    for (const std::string& view : hotspot) EXPECT_TRUE(set.setSelected(ViewList::Hotspot, view, true));
    EXPECT_TRUE(set.ok()) << name;
    return set;
}

testsupport::ProgramResult RunPlenweb(const testsupport::TempDir& folder, const std::string& mdf,
                                      const std::vector<std::string>& extra)
{
    // Runs the built generator as a separate program. The picture and the report go into the given
    // folder under fixed names, so a second run in the same folder uses the same two files.
    testsupport::ProgramRun run;
    run.arguments = {testsupport::buildPath("generator/driver/plenweb"),
                     "-f",
                     folder / "files.lst",
                     "-m",
                     mdf,
                     "-N",
                     "maps.example.org",
                     "-a",
                     "-o",
                     folder / "map.cgm",
                     "-r",
                     folder / "map.log",
                     "-d",
                     "5"};
    // Extra arguments come after the fixed ones, so the program sees them last.
    run.arguments.insert(run.arguments.end(), extra.begin(), extra.end());
    run.timeoutSeconds = 120;
    return testsupport::runProgram(run);
}

DocumentFixture::DocumentFixture() : connections(none) {}

DocumentFixture::DocumentFixture(DataConnections& databases) : connections(databases) {}

std::string DocumentFixture::text() const
{
    // The text is made without saving the document, then loaded once through the generator. It is
    // returned even if the loader complains, so the caller's own checks still run.
    const std::string text = document::MdfText(doc, kStamp);
    testsupport::TempDir dir("text");
    EXPECT_EQ(GeneratorLoadProblemsOfText(dir, text), "");
    return text;
}

void DocumentFixture::openMap(const std::string& name, const std::string& description)
{
    // The old document is closed and the layout reset before the new values go in, so nothing from
    // an earlier map in the same test carries over.
    doc.closeDocument();
    doc.layout().reset();
    doc.layout().setName(name);
    doc.layout().setDescription(description);
    EXPECT_TRUE(doc.layout().ok());
}

frmDisplayRule& DocumentFixture::displayRule(const std::string& name, const std::string& color)
{
    auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
    rule.setName(name);
    // Only the colour is chosen; a test that needs more keys sets them on the returned window and
    // accepts it again.
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Color, color));
    EXPECT_TRUE(rule.ok()) << name;
    return rule;
}

frmDataSource& DocumentFixture::talvenSource(const std::string& name, const TalvenProject& project)
{
    auto& source = static_cast<frmDataSource&>(doc.add(Kind::DataSource));
    source.setName(name);
    EXPECT_TRUE(source.chooseServer(kServerTalven));
    // Choosing the configuration file also fills in the seed file from DefaultMasterFile, which
    // the next line checks.
    source.dbnameChosen(project.config);
    EXPECT_EQ(source.seedFile(), project.seed);
    EXPECT_TRUE(source.ok()) << name;
    return source;
}

frmFeature& DocumentFixture::talvenFeatureSet(const std::string& name, const std::string& sourceName,
                                              const std::vector<std::string>& entries)
{
    auto& set = static_cast<frmFeature&>(doc.add(Kind::FeatureSet));
    set.setName(name);
    EXPECT_TRUE(set.chooseSource(sourceName));
    // The list is copied before anything is marked, and its indexes are those markAvailable()
    // expects. Marking does not move entries; the single add() after the loop takes over all
    // marked ones together.
    const std::vector<std::string> available = set.availableEntries();
    for (const std::string& entry : entries) {
        bool found = false;
        for (std::size_t i = 0; i < available.size(); ++i) {
            if (available[i] == entry) {
                set.markAvailable(i, true);
                found = true;
            }
        }
        EXPECT_TRUE(found) << entry;
    }
    set.add();
    EXPECT_TRUE(set.ok()) << name;
    return set;
}

frmFeature& DocumentFixture::markerSet(const std::string& name, const std::vector<std::string>& markers)
{
    auto& set = static_cast<frmFeature&>(doc.add(Kind::FeatureSet));
    set.setName(name);
    EXPECT_TRUE(set.chooseSource(kSessionMarkers));
    for (const std::string& marker : markers) {
        // For session markers add() prompts for a name, so the reply is queued first and each
        // marker needs its own call.
        ui.inputs.push_back(marker);
        set.add();
    }
    EXPECT_TRUE(set.ok()) << name;
    return set;
}

frmFeatView& DocumentFixture::featureView(const std::string& name, const std::string& featureSet,
                                          const std::string& rule, const std::string& click)
{
    return AddFeatureView(doc, name, featureSet, rule, click);
}

frmThreshold& DocumentFixture::threshold(const std::string& name, const std::string& min,
                                         const std::string& max)
{
    return AddThreshold(doc, name, min, max);
}

frmDisplay& DocumentFixture::displaySet(const std::string& name, const std::string& thresholdName,
                                        const std::vector<std::string>& display,
                                        const std::vector<std::string>& hotspot)
{
    return AddDisplaySet(doc, name, thresholdName, display, hotspot);
}

frmAutoScale& DocumentFixture::autoscaleRule(const std::string& name, const std::string& type,
                                             const std::string& number, const std::string& min,
                                             const std::string& max)
{
    auto& rule = static_cast<frmAutoScale&>(doc.add(Kind::AutoscaleRule));
    rule.setName(name);
    // The type decides what the number means, a margin or a range multiplier, so it is chosen
    // before the number is set.
    EXPECT_TRUE(rule.chooseRuleType(type));
    rule.setNumber(number);
    rule.setMinimum(min);
    rule.setMaximum(max);
    EXPECT_TRUE(rule.ok()) << name;
    return rule;
}

std::string GeneratorLoadProblems(const std::string& mdfPath)
{
    const std::string reportPath = mdfPath + ".report";
    // Stays at -1 in the message if the loader never stores a result.
    int result = -1;
    bool loaded = false;
    {
        // The inner block ends the life of the report before its file is read, so that everything
        // logged has been written out by then.
        report::ReportLog report(reportPath);
        loaded = mdf::LoadMapDefinition(mdfPath, report, 5, &result) != nullptr;
    }
    const std::string text = testsupport::readFile(reportPath);
    std::filesystem::remove(reportPath);
    // Both conditions are needed: the loader may return a map and still have logged an ERROR. The
    // failure text carries the result code and the whole report, so the test output shows the
    // cause.
    if (loaded && text.find("ERROR") == std::string::npos) return {};
    return "load result " + std::to_string(result) + "\n" + text;
}

std::string GeneratorLoadProblemsOfText(const testsupport::TempDir& dir, const std::string& text)
{
    // Counts through the whole test program, so several texts checked in one folder get different
    // names: written1.mdf, written2.mdf and so on.
    static int count = 0;
    const std::string path = dir / ("written" + std::to_string(++count) + ".mdf");
    testsupport::writeFile(path, text);
    return GeneratorLoadProblems(path);
}

} // namespace admintest
