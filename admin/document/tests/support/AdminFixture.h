// Test support for the administrator's document and editors: a document
// with a scripted user interface, a TALVEN configuration fixture with its
// rules folder and seed file, definitions made the way a user makes them
// (through the editors, with OK), and the generator's loader as the judge
// of every file the writer produces.
#pragma once

#include "document/MdfDocument.h"
#include "document/MdfWriter.h"
#include "testsupport/Program.h"
#include "testsupport/ScriptedUi.h"
#include "testsupport/TempDir.h"

#include <string>
#include <vector>

namespace admintest {

// The lines joined with CR LF, each line ended: the form of an MDF.
std::string Crlf(const std::vector<std::string>& lines);

// The header the writer gives with the fixed test stamp.
inline const document::WriteStamp kStamp{"12/23/97", "webadmin"};
std::vector<std::string> HeaderLines(const std::string& name, const std::string& description,
                                     bool colors = false);

// A TALVEN project in a folder: talven.ini, whose [Field View] SearchPath
// names the folder "field" (with rules/feature.dta: 101 Hydrant, 102 Tree,
// 201 Water Main) and whose [Defaults] DefaultMasterFile is the sample's
// seed file, copied into the folder as seed.dgn.
struct TalvenProject {
    explicit TalvenProject(const testsupport::TempDir& dir);
    std::string folder;
    std::string config;
    std::string seed;
    std::string featureDta;
};

// The entry the feature set editor lists for a TALVEN feature.
std::string TalvenEntry(const std::string& name, long number);

// Definitions added to `doc` through their editors and accepted with OK,
// the steps every fixture's document takes alike; each fails the test when
// OK refuses.
editors::frmFeatView& AddFeatureView(document::MdfDocument& doc, const std::string& name,
                                     const std::string& featureSet, const std::string& rule,
                                     const std::string& click);
editors::frmThreshold& AddThreshold(document::MdfDocument& doc, const std::string& name,
                                    const std::string& min, const std::string& max);
editors::frmDisplay& AddDisplaySet(document::MdfDocument& doc, const std::string& name,
                                   const std::string& threshold, const std::vector<std::string>& display,
                                   const std::vector<std::string>& hotspot);

// Runs the built plenweb in clear text at detail level 5 on `mdf` for the
// server maps.example.org, with the file list files.lst of `folder`, the
// picture `folder`/map.cgm and the report `folder`/map.log, and the `extra`
// arguments after those.
testsupport::ProgramResult RunPlenweb(const testsupport::TempDir& folder, const std::string& mdf,
                                      const std::vector<std::string>& extra = {});

// A document over a scripted user interface and no databases, or the
// databases given.
class DocumentFixture {
public:
    DocumentFixture();
    explicit DocumentFixture(editors::DataConnections& databases);
    testsupport::ScriptedUi ui;
    editors::NoDataConnections none;
    editors::DataConnections& connections;
    document::MdfDocument doc{ui, connections};

    // An open document with accepted map properties and nothing else.
    void openMap(const std::string& name = "Roads", const std::string& description = "Road network");

    // Definitions made through their editors and accepted with OK; each
    // fails the test when OK refuses.
    editors::frmDisplayRule& displayRule(const std::string& name, const std::string& color = "1");
    editors::frmDataSource& talvenSource(const std::string& name, const TalvenProject& project);
    editors::frmFeature& talvenFeatureSet(const std::string& name, const std::string& source,
                                          const std::vector<std::string>& entries);
    editors::frmFeature& markerSet(const std::string& name, const std::vector<std::string>& markers);
    editors::frmFeatView& featureView(const std::string& name, const std::string& featureSet,
                                      const std::string& rule = editors::kNoneEntry,
                                      const std::string& click = "");
    editors::frmThreshold& threshold(const std::string& name, const std::string& min, const std::string& max);
    editors::frmDisplay& displaySet(const std::string& name, const std::string& threshold,
                                    const std::vector<std::string>& display,
                                    const std::vector<std::string>& hotspot);
    editors::frmAutoScale& autoscaleRule(const std::string& name, const std::string& type,
                                         const std::string& number, const std::string& min,
                                         const std::string& max);

    // The file's text with the test stamp; the generator's loader must take
    // it without an error (a test failure otherwise).
    std::string text() const;
};

// Loads the file with the generator's LoadMapDefinition at detail level 5:
// empty when it loaded and its report holds no ERROR line, else what went
// wrong (the report).
std::string GeneratorLoadProblems(const std::string& mdfPath);
// The same for text: written into dir first.
std::string GeneratorLoadProblemsOfText(const testsupport::TempDir& dir, const std::string& text);

} // namespace admintest
