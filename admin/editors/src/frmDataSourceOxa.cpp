// The OXA Direct half of the data source editor: probing the project file
// (schema, project directory, project.tab, the seed default, the connect
// string of the schema) and the connection test with the entity number of
// the project's feature table.

#include "editors/frmDataSource.h"

#include "common/IniFile.h"
#include "common/Paths.h"
#include "common/SplitList.h"
#include "editors/DataConnections.h"
#include "editors/Texts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace editors {

namespace {

constexpr const char* kAttemptManually = "Attempt to connect manually?";
constexpr const char* kDefaultFeatureTable = "feature";
// Jet's answer when a query finds no row to move to.
const DatabaseError kNoRow{kNoCurrentRecordNumber, kNoCurrentRecordText};

bool ReadLines(const std::string& path, std::vector<std::string>& lines)
{
    std::ifstream in(common::NativePath(path), std::ios::binary);
    if (!in) return false;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    common::ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return !in.bad();
}

// The text after a line's first ':', trimmed.
std::string AfterColon(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    return std::string(common::TrimBlanks(std::string_view(line).substr(colon + 1)));
}

bool SameAscii(std::string_view a, std::string_view b)
{
    return common::UpperAscii(a) == common::UpperAscii(b);
}

} // namespace

bool frmDataSource::readProjectFile(const std::string& path)
{
    projectDirectory_.clear();
    schema_.clear();
    std::vector<std::string> lines;
    if (!ReadLines(path, lines)) {
        host_.ui().showMessage("Cannot open '" + path + "'", kTitleError, common::MessageIcon::Warning);
        return false;
    }
    for (const std::string& line : lines) {
        if (line.compare(0, 6, "SCHEMA") == 0) schema_ = AfterColon(line);
        if (line.compare(0, 17, "PROJECT DIRECTORY") == 0) projectDirectory_ = AfterColon(line);
    }
    if (projectDirectory_.empty() || (projectDirectory_.back() != '\\' && projectDirectory_.back() != '/'))
        projectDirectory_ += '\\';
    return true;
}

bool frmDataSource::readProjectTab(bool atOk)
{
    featureTable_ = kDefaultFeatureTable;
    const std::string tab = projectDirectory_ + "project.tab";
    if (!common::PathExists(tab)) return true;
    std::vector<std::string> lines;
    if (!ReadLines(tab, lines)) {
        const std::string message = atOk ? "Cannot open '" + projectDirectory_ + "project.tab' file"
                                         : "Cannot open '" + dbname_ + "'";
        host_.ui().showMessage(message, kTitleError, common::MessageIcon::Warning);
        return false;
    }
    for (const std::string& line : lines) {
        if (line.compare(0, 7, "feature") == 0) featureTable_ = AfterColon(line);
    }
    return true;
}

void frmDataSource::selectConnectForSchema()
{
    connectText_.clear();
    connectSelection_ = -1;
    auto pick = [&](auto matches) {
        for (std::size_t i = 0; i < connectList_.size(); ++i) {
            if (matches(connectList_[i])) {
                chooseConnectEntry(static_cast<int>(i));
                return true;
            }
        }
        return false;
    };
    // The data source name after "DSN=" is the schema name...
    if (pick([&](const std::string& e) {
            const std::string rest = e.size() > 4 ? e.substr(4) : std::string();
            return rest.substr(0, rest.find(';')) == schema_;
        }))
        return;
    // ...or begins with it...
    if (pick(
            [&](const std::string& e) { return e.size() > 4 && e.compare(4, schema_.size(), schema_) == 0; }))
        return;
    // ...or the entry holds it somewhere.
    pick([&](const std::string& e) { return e.find(schema_) != std::string::npos; });
}

bool frmDataSource::probeProjectFile(ProbeMode mode)
{
    if (!readProjectFile(dbname_)) return false;
    if (mode == ProbeMode::Browse && seed_.empty()) {
        const std::string seed = projectDirectory_ + "seed\\seed.dgn";
        if (common::FileExists(seed)) seed_ = seed;
    }
    if (!readProjectTab(mode == ProbeMode::Ok)) return false;
    if (mode == ProbeMode::Browse) {
        selectConnectForSchema();
        refreshEnabling();
    }
    return true;
}

std::string TidyReportedConnectString(const std::string& reported, const std::string& fieldText)
{
    std::string tested = reported;
    if (tested.compare(0, 5, "ODBC;") == 0) tested.erase(0, 5);
    const std::size_t app = tested.find(";APP=");
    if (app != std::string::npos) {
        const std::size_t next = tested.find(';', app + 1);
        tested.erase(app, next == std::string::npos ? std::string::npos : next - app);
    }
    if (tested.size() >= 12 && common::UpperAscii(tested.substr(0, 12)) == "DSN=DEFAULT;") {
        const std::size_t semicolon = fieldText.find(';');
        tested.replace(0, 12,
                       semicolon == std::string::npos ? fieldText : fieldText.substr(0, semicolon + 1));
    }
    return tested;
}

bool frmDataSource::testConnection()
{
    common::UserInterface& ui = host_.ui();
    common::WaitPointer wait(ui);
    DataConnections& connections = host_.connections();

    const std::string text = connectText_;
    const std::size_t blank = text.find(' ');
    std::string connect;
    if (blank == std::string::npos) {
        connect = text;
        tested_ = text;
        databaseFile_.clear();
    } else {
        tested_ = text.substr(0, blank);
        databaseFile_ = text.substr(blank + 1);
    }

    DatabaseError error;
    std::unique_ptr<DatabaseConnection> database =
        !databaseFile_.empty() ? connections.openFile(common::NativePath(databaseFile_), error)
                               : connections.openConnectString(connect, error);
    if (!database) {
        ui.beep();
        const std::string title = "Error " + std::to_string(error.number);
        if (!ui.askYesNo(error.description + "\n" + kAttemptManually, title, common::MessageIcon::Warning))
            return false;
        database = connections.openPrompted(error);
        if (!database) {
            ui.beep();
            ui.showMessage(error.description, "Error " + std::to_string(error.number),
                           common::MessageIcon::Warning);
            return false;
        }
    }

    if (databaseFile_.empty()) {
        // A driver that reports no completed string leaves the field's text.
        const std::string reported = database->connectString();
        if (!reported.empty()) tested_ = TidyReportedConnectString(reported, text);
        if (connectSelection_ >= 0 && tested_ != text) {
            connectList_.erase(connectList_.begin() + connectSelection_);
            insertConnectEntry(tested_);
            const auto at = std::find(connectList_.begin(), connectList_.end(), tested_);
            connectSelection_ = static_cast<int>(at - connectList_.begin());
            connectText_ = tested_;
        }
    }

    if (server_ == kServerOxa) {
        // The table name comes from project.tab, a file: it never becomes
        // part of the SQL; the row is picked here.
        std::optional<QueryRows> rows = database->query("select TABLENAME, ENTITYNUM from MSCATALOG", error);
        if (!rows) rows = database->query("select tablename, entitynum from mscatalog", error);
        if (!rows) {
            ui.beep();
            ui.showMessage(error.description, "Error " + std::to_string(error.number),
                           common::MessageIcon::Warning);
            database->close();
            return false;
        }
        bool found = false;
        for (std::size_t r = 0; r < rows->rows.size() && !found; ++r) {
            const std::optional<std::string> table = rows->value(r, "tablename");
            if (!table || !SameAscii(*table, featureTable_)) continue;
            found = true;
            entity_ = static_cast<std::int32_t>(
                std::strtol(rows->value(r, "entitynum").value_or("0").c_str(), nullptr, 10));
        }
        if (!found) {
            ui.beep();
            ui.showMessage(kNoRow.description, "WARNING " + std::to_string(kNoRow.number),
                           common::MessageIcon::Warning);
        }
    }
    database->close();
    requestFocus("txtSeed");
    return true;
}

} // namespace editors
