/*
 * Plays the steps of building a map through the editors on one shared document, while `ui` gathers
 * the boxes they raise. openMap comes first, because it empties the document and supplies the
 * DEFAULT display rule. Later steps refer to earlier definitions by name, from data source to
 * feature set to view to display set. The steps written out here record a refusal with EXPECT, so
 * the test runs on after one.
 */
#include "OxaDocument.h"

#include "AdminFixture.h"
#include "editors/FeatureCatalogue.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

namespace datatest {

using namespace editors;

std::string OxaEntry(const std::string& name, int category, long mslink)
{
    return OxaCatalogueEntry(name, std::to_string(category), std::to_string(mslink));
}

// Only `connections` needs arguments. The members are built in declaration order, `ui`,
// `connections`, `doc`, and `doc` keeps references to the other two, so that order must stay.
OxaDocument::OxaDocument(data::OdbcSettings settings) : connections(ui, std::move(settings)) {}

void OxaDocument::openMap(const std::string& name, const std::string& description)
{
    // Closing also closes the map properties, so it has to come before they are filled in below.
    doc.closeDocument();
    doc.layout().reset();
    doc.layout().setName(name);
    doc.layout().setDescription(description);
    doc.layout().setColors("#203040", "#c0a060");
    EXPECT_TRUE(doc.layout().ok());
    // The rule a data source names until it is given another, filled in.
    auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
    rule.makeDefault();
    rule.setColorMap(testsupport::sourcePath("samples/project/dgn/seed.dgn"));
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Color, "1"));
    EXPECT_TRUE(rule.ok());
}

frmDataSource& OxaDocument::browseOxaSource(const std::string& name, const OxaProject& project)
{
    auto& source = static_cast<frmDataSource&>(doc.add(Kind::DataSource));
    source.setName(name);
    EXPECT_TRUE(source.chooseServer(kServerOxa));
    source.dbnameChosen(project.file);
    return source;
}

frmDataSource& OxaDocument::oxaSource(const std::string& name, const OxaProject& project)
{
    frmDataSource& source = browseOxaSource(name, project);
    // The message is put together only after ok() has failed, so it includes the boxes OK raised,
    // along with earlier ones not yet taken.
    EXPECT_TRUE(source.ok()) << name << ": " << testing::PrintToString(ui.titledTexts());
    return source;
}

frmFeature& OxaDocument::featureSet(const std::string& name, const std::string& sourceName,
                                    const std::vector<std::string>& entries, bool exclude)
{
    auto& set = static_cast<frmFeature&>(doc.add(Kind::FeatureSet));
    set.setName(name);
    EXPECT_TRUE(set.chooseSource(sourceName));
    // Positions are looked up in this one list, so nothing may move until all marks are set: with
    // A, B, C available, asking for C and A marks 2 and 0.
    const std::vector<std::string> available = set.availableEntries();
    for (const std::string& entry : entries) {
        const auto at = std::find(available.begin(), available.end(), entry);
        EXPECT_NE(at, available.end()) << entry;
        // EXPECT_NE does not stop the function, so a missing entry must be skipped here or a
        // position past the end would be marked.
        if (at != available.end()) set.markAvailable(static_cast<std::size_t>(at - available.begin()), true);
    }
    set.add();
    set.setExclude(exclude);
    EXPECT_TRUE(set.ok()) << name;
    return set;
}

frmDisplayRule& OxaDocument::displayRule(const std::string& name, const std::string& color,
                                         const std::string& colormap)
{
    auto& rule = static_cast<frmDisplayRule&>(doc.add(Kind::DisplayRule));
    rule.setName(name);
    rule.setColorMap(colormap);
    EXPECT_TRUE(rule.chooseListEntry(RuleList::Color, color));
    EXPECT_TRUE(rule.ok()) << name << ": " << testing::PrintToString(ui.titledTexts());
    return rule;
}

frmFeatView& OxaDocument::featureView(const std::string& name, const std::string& featureSet,
                                      const std::string& rule, const std::string& click)
{
    return admintest::AddFeatureView(doc, name, featureSet, rule, click);
}

frmThreshold& OxaDocument::threshold(const std::string& name)
{
    return admintest::AddThreshold(doc, name, "0", "");
}

frmDisplay& OxaDocument::displaySet(const std::string& name, const std::string& thresholdName,
                                    const std::vector<std::string>& display,
                                    const std::vector<std::string>& hotspot)
{
    return admintest::AddDisplaySet(doc, name, thresholdName, display, hotspot);
}

std::vector<std::string> OxaDocument::takeBoxes()
{
    // Copied before the clearing, so a second call returns only boxes shown in between.
    std::vector<std::string> boxes = ui.titledTexts();
    ui.boxes.clear();
    return boxes;
}

} // namespace datatest
