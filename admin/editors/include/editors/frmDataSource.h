// The data source editor: which data server holds a map's data, the project
// or configuration file that describes it, the ODBC connect string of the
// attribute database (OXA Direct), the seed design file and, read from the
// seed file at OK, the master unit name the width labels of thresholds and
// autoscale rules show.
//
// The OXA Direct steps that reach a database (the connection test, the
// entity number) go through DataConnections; the file steps (probing a
// project file, project.tab, the seed default) are in frmDataSourceOxa.cpp.
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/FileDialogSetup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editors {

inline constexpr const char* kServerOxa = "OXA Direct";
inline constexpr const char* kServerTalven = "TALVEN Direct";
// Known to every rule, never offered by the server list.
inline constexpr const char* kServerPdx = "Plenvia Data Objects";

class frmDataSource : public DefinitionEditor {
public:
    frmDataSource(EditorHost& host, int slot) : DefinitionEditor(host, Kind::DataSource, slot) {}

    // cmbServer's entries: "OXA Direct", "TALVEN Direct".
    static std::vector<std::string> serverEntries();

    // --- Fields ---
    // The chosen server type; empty when none is chosen.
    const std::string& serverType() const { return server_; }
    const std::string& pdxServer() const { return pdx_; }
    const std::string& dbname() const { return dbname_; }
    const std::string& seedFile() const { return seed_; }
    // cmbODBC: the field's text and the sorted list (full texts; a view
    // shows them through MaskedConnectString).
    const std::string& connectText() const { return connectText_; }
    const std::vector<std::string>& connectList() const { return connectList_; }
    // The selected list entry, -1 when the text was typed.
    int connectSelection() const { return connectSelection_; }

    // A choice in the server list; false (nothing changes) for a text the
    // list does not offer.
    bool chooseServer(const std::string& server);
    // Typing in the data source field: only the text changes...
    void setDbname(const std::string& text) { dbname_ = text; }
    // ...until the field loses the focus: a missing file is reported, an
    // existing one probed as a project file, and the rules refreshed.
    void dbnameLeft();
    void setSeedFile(const std::string& text);
    // Typing in the connect-string field changes only the text.
    void setConnectText(const std::string& text);
    // A choice in the connect-string list.
    void chooseConnectEntry(int index);

    // --- Enabled flags (the enabling rules) ---
    bool dbnameEnabled() const { return dbnameEnabled_; }
    bool connectEnabled() const { return connectEnabled_; } // the list, its label and Test
    bool seedEnabled() const { return seedEnabled_; }
    bool pdxEnabled() const { return pdxEnabled_; }

    // --- Buttons and dialogs ---
    FileDialogSetup dbnameDialog() const;
    void dbnameChosen(const std::string& path);
    FileDialogSetup seedDialog() const;
    void seedChosen(const std::string& path);
    void dbnameDoubleClicked();
    // "Test": the connection test; on success "ODBC Test Successful.".
    bool test();

    // --- What other editors and the writer read ---
    const std::string& testedConnectString() const { return tested_; }
    const std::string& databaseFile() const { return databaseFile_; }
    const std::string& featureTable() const { return featureTable_; }
    const std::string& projectDirectory() const { return projectDirectory_; }
    const std::string& schemaName() const { return schema_; }
    std::int32_t entityNumber() const { return entity_; }
    std::string entityNumberText() const { return std::to_string(entity_); }
    // The master unit name of the seed file, as read at OK (upper case).
    const std::string& masterUnit() const { return masterUnit_; }
    // As other editors show it: lower case, trimmed.
    std::string unitName() const;
    // The kept display rule name, or "DEFAULT" when none was kept.
    std::string displayRuleName() const;
    void setDisplayRuleName(const std::string& name) { displayRule_ = name; }

    // --- What the reader does ---
    // The type key: its first letter chooses the server. False when it names
    // no server of the list.
    bool loadServerType(const std::string& value);
    // The ODBC key: selects (or replaces and selects) the matching entry.
    // False when no entry matches.
    bool loadConnectString(const std::string& value);

    bool okRuleHolds() const override;

    // The OXA Direct connection test (also step 5 of OK): true on success.
    bool testConnection();

protected:
    void resetFields() override;
    bool checkBeforeName() override;
    bool checkValues() override;
    void rememberState() override;
    void restoreRemembered() override;
    bool refreshesCommands() const override { return true; }
    void refreshEnabling() override;

private:
    // Project file probing (frmDataSourceOxa.cpp).
    enum class ProbeMode { Browse, Ok };
    bool probeProjectFile(ProbeMode mode);
    bool readProjectFile(const std::string& path);
    bool readProjectTab(bool atOk);
    void selectConnectForSchema();
    bool readTalvenDefaultSeed();
    bool readMasterUnit();
    void insertConnectEntry(const std::string& entry);

    std::string server_, pdx_, dbname_, seed_;
    std::string connectText_;
    std::vector<std::string> connectList_;
    int connectSelection_ = -1;

    std::string projectDirectory_, schema_, featureTable_;
    std::string tested_, databaseFile_;
    std::int32_t entity_ = 0;
    std::string masterUnit_;
    std::string displayRule_;

    bool dbnameEnabled_ = false, connectEnabled_ = false, seedEnabled_ = false, pdxEnabled_ = false;

    struct Values {
        std::string server, pdx, dbname, seed, connectText;
        std::string connectEntry; // the selected entry's text, empty when none was selected
    };
    Values accepted_;
};

// The tested connect string from the one the connection reports: a leading
// "ODBC;" and the ";APP=" segment removed, and a "DSN=DEFAULT;" beginning
// replaced by the field's data source part (up to and including its ";").
std::string TidyReportedConnectString(const std::string& reported, const std::string& fieldText);

} // namespace editors
