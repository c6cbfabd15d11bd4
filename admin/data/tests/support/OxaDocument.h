// A document of the administrator over the real data connections and a
// scripted user interface, with the steps a user takes to build an OXA
// Direct map through the editors.
#pragma once

#include "OdbcFixture.h"
#include "data/OdbcConnections.h"
#include "document/MdfDocument.h"
#include "testsupport/ScriptedUi.h"

#include <string>
#include <vector>

namespace datatest {

// OXA catalogue entries as the feature set editor lists them.
std::string OxaEntry(const std::string& name, int category, long mslink);

class OxaDocument {
public:
    explicit OxaDocument(data::OdbcSettings settings = {});

    testsupport::ScriptedUi ui;
    data::OdbcConnections connections;
    document::MdfDocument doc{ui, connections};

    // An open document with accepted map properties and the DEFAULT display
    // rule, as New makes it.
    void openMap(const std::string& name, const std::string& description);

    // A new data source window with the OXA Direct server chosen and the
    // project file browsed to (which probes it). Not accepted.
    editors::frmDataSource& browseOxaSource(const std::string& name, const OxaProject& project);
    // The same, accepted with OK (which tests the connection); fails the
    // test when OK refuses.
    editors::frmDataSource& oxaSource(const std::string& name, const OxaProject& project);

    // A feature set over `source` with the given available entries moved to
    // the selected list, accepted with OK.
    editors::frmFeature& featureSet(const std::string& name, const std::string& source,
                                    const std::vector<std::string>& entries, bool exclude = false);
    editors::frmDisplayRule& displayRule(const std::string& name, const std::string& color,
                                         const std::string& colormap);
    editors::frmFeatView& featureView(const std::string& name, const std::string& featureSet,
                                      const std::string& rule, const std::string& click);
    editors::frmThreshold& threshold(const std::string& name);
    editors::frmDisplay& displaySet(const std::string& name, const std::string& threshold,
                                    const std::vector<std::string>& display,
                                    const std::vector<std::string>& hotspot);

    // "TITLE: text" of every box shown so far, and forgets them.
    std::vector<std::string> takeBoxes();
};

} // namespace datatest
