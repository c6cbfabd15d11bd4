// The data source editor: fields, enabling rules, OK and Cancel, the seed
// file's master unit. The OXA Direct project probe and the connection test
// are in frmDataSourceOxa.cpp.

#include "editors/frmDataSource.h"

#include "common/IniFile.h"
#include "common/Paths.h"
#include "common/SplitList.h"
#include "editors/DataConnections.h"
#include "editors/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace editors {

namespace {

// Holds the fields of one data source, decides which of them are open, and runs the checks behind
// OK. refreshEnabling() works out the enabling anew from the current fields and from whether the
// database file exists, so it has to follow a change to them. On OK, checkBeforeName() turns PDX
// away, and checkValues() then looks for the files, probes the project and tests the connection
// for OXA, and reads the master unit from the seed file. rememberState() and restoreRemembered()
// carry the accepted fields over to a Cancel.
constexpr const char* kPdxNotImplemented = "PDX is not implemented at this time.";
constexpr const char* kFileDoesNotExist = "File does not exist.";
constexpr const char* kTestSuccessful = "ODBC Test Successful.";
constexpr const char* kConnectionFailed = "ODBC Connection Failed.";

// Byte offset of the master unit name in a design file's header.
constexpr std::streamoff kMasterUnitOffset = 1120;

std::string NotExisting(const std::string& path)
{
    return std::string(kFileOpening) + path + kDoesNotExistClosing;
}

} // namespace

std::vector<std::string> frmDataSource::serverEntries()
{
    return {kServerOxa, kServerTalven};
}

bool frmDataSource::chooseServer(const std::string& server)
{
    // PDX is refused here and is missing from serverEntries(), though the enabling and OK rules
    // below have a branch for it.
    if (server != kServerOxa && server != kServerTalven) return false;
    server_ = server;
    refreshEnabling();
    return true;
}

void frmDataSource::dbnameLeft()
{
    if (!dbname_.empty()) {
        if (!common::FileExists(dbname_))
            host_.ui().showMessage(kFileDoesNotExist, kTitleError, common::MessageIcon::Warning);
        else if (connectText_.empty())
            probeProjectFile(ProbeMode::Browse);
    }
    refreshEnabling();
}

void frmDataSource::setSeedFile(const std::string& text)
{
    seed_ = text;
    refreshEnabling();
}

void frmDataSource::setConnectText(const std::string& text)
{
    connectText_ = text;
    // Typed text belongs to no list entry. rememberState() then stores an empty entry, and Cancel
    // brings back the text alone.
    connectSelection_ = -1;
}

void frmDataSource::chooseConnectEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(connectList_.size())) return;
    connectSelection_ = index;
    connectText_ = connectList_[static_cast<std::size_t>(index)];
    refreshEnabling();
}

void frmDataSource::insertConnectEntry(const std::string& entry)
{
    // The search needs the list in this same order, which resetFields() sets up. Inserting moves
    // the entries behind, so a position taken earlier may no longer fit.
    const auto at =
        std::upper_bound(connectList_.begin(), connectList_.end(), entry,
                         [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    connectList_.insert(at, entry);
}

FileDialogSetup frmDataSource::dbnameDialog() const
{
    FileDialogSetup setup{"Select a Data Source", "", "", "", "", true};
    if (server_ == kServerOxa) {
        setup.filter = "OXA Files (*.oxa)";
        setup.defaultSuffix = "oxa";
        // getenv() returns null when the variable is not set, and the initial directory then stays
        // empty.
        if (const char* projects = std::getenv("PROJECTDIR"))
            setup.initialDirectory = common::NativePath(projects);
    } else if (server_ == kServerTalven) {
        setup.filter = "INI Files (*.ini)";
        setup.defaultSuffix = "ini";
    } else if (server_ == kServerPdx) {
        setup.filter = "Plenvia Files (*.gws)";
        setup.defaultSuffix = "gws";
    }
    if (!common::IsNetworkPath(dbname_)) setup.fileName = common::NativePath(dbname_);
    return setup;
}

void frmDataSource::dbnameChosen(const std::string& path)
{
    dbname_ = path;
    if (dbname_.empty()) return;
    if (!common::FileExists(dbname_)) {
        host_.ui().showMessage(NotExisting(dbname_), kTitleError, common::MessageIcon::Warning);
        refreshEnabling();
        return;
    }
    refreshEnabling();
    // The focus goes to the first open step of connect text, seed file and OK, so the enabling has
    // to be fresh at this point.
    if (connectEnabled_)
        requestFocus("cmbODBC");
    else if (seedEnabled_)
        requestFocus("txtSeed");
    else if (okEnabled_)
        requestFocus("cmdOK");
    if (server_ == kServerOxa) {
        probeProjectFile(ProbeMode::Browse);
    } else if (server_ == kServerTalven && readTalvenDefaultSeed()) {
        // The seed was just filled in from the configuration, so OK may have become available, and
        // the focus moves on only if it has.
        refreshEnabling();
        if (okEnabled_) requestFocus("cmdOK");
    }
    refreshEnabling();
}

bool frmDataSource::readTalvenDefaultSeed()
{
    const std::optional<common::IniFile> ini = common::IniFile::Load(common::NativePath(dbname_));
    if (!ini) return false;
    std::string seed = ini->Value("Defaults", "DefaultMasterFile").value_or("");
    if (seed.size() > 255) seed.resize(255);
    // A missing or empty setting leaves the seed field as it was.
    if (seed.empty()) return false;
    seed_ = seed;
    return true;
}

FileDialogSetup frmDataSource::seedDialog() const
{
    FileDialogSetup setup{"Select a Seed DGN File", "DGN Files (*.dgn);;All Files (*)", "dgn", "", "", true};
    const std::size_t last = seed_.find_last_of("\\/");
    // A separator at position 0 or 1 does not count as a folder. "C:\seeds\a.dgn" has its last one
    // at position 8 and gives "C:\seeds", while "\a.dgn" goes on to the server's default.
    if (last != std::string::npos && last > 1) {
        setup.initialDirectory = common::NativePath(seed_.substr(0, last));
    } else if (server_ == kServerOxa && !projectDirectory_.empty()) {
        // A seed field without a folder starts where a project keeps its seeds.
        const std::string seeds = projectDirectory_ + "seed";
        // The folder name is joined on directly, so projectDirectory_ has to end in a separator.
        // Without a seed folder the dialog starts in the project directory itself.
        setup.initialDirectory = common::NativePath(common::PathExists(seeds) ? seeds : projectDirectory_);
    } else if (server_ == kServerTalven && common::FileExists(dbname_)) {
        // ...or in the first rules folder of the configuration.
        std::string first;
        if (std::optional<common::IniFile> ini = common::IniFile::Load(common::NativePath(dbname_)))
            first = common::SplitList(ini->Value("Field View", "SearchPath").value_or(""), ';').front();
        while (!first.empty() && (first.back() == '\\' || first.back() == '/')) first.pop_back();
        const std::string rules = first + "/rules";
        // An empty first folder would make the path "/rules", at the root, so it is ruled out
        // before the lookup. The folder of the configuration file is used instead.
        if (!first.empty() && common::PathExists(rules))
            setup.initialDirectory = common::NativePath(rules);
        else
            setup.initialDirectory = common::NativePath(common::DirectoryOf(dbname_));
    }
    if (!common::IsNetworkPath(seed_)) setup.fileName = common::NativePath(seed_);
    return setup;
}

void frmDataSource::seedChosen(const std::string& path)
{
    seed_ = path;
    refreshEnabling();
    if (okEnabled_) requestFocus("cmdOK");
}

void frmDataSource::dbnameDoubleClicked()
{
    if (common::FileExists(dbname_)) host_.openInTextEditor(common::NativePath(dbname_));
}

bool frmDataSource::test()
{
    if (!testConnection()) return false;
    // The connect string is shown on screen, so its password is masked first: "PWD=abc" appears as
    // "PWD=***".
    host_.ui().showMessage(std::string(kTestSuccessful) + "\n" + MaskedConnectString(connectText_), "",
                           common::MessageIcon::Information);
    return true;
}

std::string frmDataSource::unitName() const
{
    // readMasterUnit() stores the unit in upper case and may pad it with a blank, so "M " comes
    // out as "m" and "FT" as "ft".
    std::string unit(common::TrimBlanks(masterUnit_));
    for (char& c : unit) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return unit;
}

std::string frmDataSource::displayRuleName() const
{
    return displayRule_.empty() ? std::string(kDefaultRuleName) : displayRule_;
}

bool frmDataSource::loadServerType(const std::string& value)
{
    // The first letter alone decides. An empty or other value returns false and leaves the server
    // as it was.
    if (!value.empty() && value.front() == 'O') return chooseServer(kServerOxa);
    if (!value.empty() && value.front() == 'T') return chooseServer(kServerTalven);
    return false;
}

bool frmDataSource::loadConnectString(const std::string& value)
{
    // The data source part: the text up to and including the first ';'.
    auto head = [](const std::string& text) {
        const std::size_t semicolon = text.find(';');
        return semicolon == std::string::npos ? text : text.substr(0, semicolon + 1);
    };
    // Entries are matched by their first part only: "DSN=a;UID=x" and "DSN=a;PWD=;UID=y" share
    // "DSN=a;" and count as the same data source. A string without ';' is compared whole.
    const std::string wanted = head(value);
    for (std::size_t i = 0; i < connectList_.size(); ++i) {
        if (head(connectList_[i]) != wanted) continue;
        std::string upper = common::UpperAscii(connectList_[i]);
        // An entry that ends in ".mdb", in upper or lower case, is chosen as it stands, even where
        // the stored string differs from it.
        const bool accessEntry = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".MDB") == 0;
        // The file keeps no password: an entry that differs from the stored
        // string only by the password it holds stays, password and all.
        const bool storedForm = StoredConnectString(connectList_[i]) == value;
        if (!accessEntry && !storedForm) {
            // The entry gives way to the string the file stored.
            connectList_.erase(connectList_.begin() + static_cast<std::ptrdiff_t>(i));
            insertConnectEntry(value);
            // The sorted insert can put the string at a place other than i, so its position is
            // looked up.
            const auto at = std::find(connectList_.begin(), connectList_.end(), value);
            chooseConnectEntry(static_cast<int>(at - connectList_.begin()));
        } else {
            chooseConnectEntry(static_cast<int>(i));
        }
        // The first match ends the search. The loop could not simply go on, because the list may
        // have been changed under it.
        return true;
    }
    return false;
}

bool frmDataSource::okRuleHolds() const
{
    if (server_.empty()) return false;
    const bool pdx = server_ == kServerPdx;
    const bool filled = !name().empty() && !dbname_.empty() && (pdx ? !pdx_.empty() : !seed_.empty());
    const bool dbExists = common::FileExists(dbname_);
    if (!dbExists) return false;
    // Talven needs no connect text, as refreshEnabling() keeps that field closed for it.
    if (server_ == kServerTalven) return filled;
    return filled && !connectText_.empty();
}

void frmDataSource::refreshEnabling()
{
    // Without a server every input field is closed and the disk is not consulted.
    if (server_.empty()) {
        dbnameEnabled_ = connectEnabled_ = seedEnabled_ = pdxEnabled_ = false;
        okEnabled_ = false;
        return;
    }
    dbnameEnabled_ = true;
    const bool pdx = server_ == kServerPdx;
    seedEnabled_ = !pdx;
    pdxEnabled_ = pdx;
    // The answer holds for the moment of the call; a file that appears or vanishes later is
    // noticed at the next refresh.
    connectEnabled_ = server_ != kServerTalven && common::FileExists(dbname_);
    okEnabled_ = okRuleHolds();
}

void frmDataSource::resetFields()
{
    server_.clear();
    pdx_.clear();
    dbname_.clear();
    seed_.clear();
    projectDirectory_.clear();
    schema_.clear();
    featureTable_.clear();
    tested_.clear();
    databaseFile_.clear();
    entity_ = 0;
    masterUnit_.clear();
    displayRule_.clear();
    connectText_.clear();
    connectSelection_ = -1;
    // The list is fetched anew, so strings that loadConnectString() put into it during an earlier
    // use do not carry over.
    connectList_ = host_.connections().connectStrings();
    std::stable_sort(connectList_.begin(), connectList_.end(),
                     [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
}

bool frmDataSource::checkBeforeName()
{
    // Runs before the name check, so a PDX source gets this message whatever its name is.
    if (server_ != kServerPdx) return true;
    host_.ui().beep();
    host_.ui().showMessage(kPdxNotImplemented, kTitleError, common::MessageIcon::Warning);
    return false;
}

bool frmDataSource::checkValues()
{
    common::UserInterface& ui = host_.ui();
    // The file may have gone since the enabling was last worked out, so it is looked up again.
    if (!common::FileExists(dbname_)) {
        ui.showMessage(NotExisting(dbname_), kTitleError, common::MessageIcon::Warning);
        requestFocus("txtDbname");
        return false;
    }
    if (seedEnabled_ && !common::FileExists(seed_)) {
        ui.showMessage(NotExisting(seed_), kTitleError, common::MessageIcon::Warning);
        requestFocus("txtSeed");
        return false;
    }
    if (server_ == kServerOxa) {
        if (!probeProjectFile(ProbeMode::Ok)) return false;
        if (!testConnection()) {
            ui.showMessage(kConnectionFailed, kTitleError, common::MessageIcon::Warning);
            return false;
        }
    }
    // The unit is read last, so masterUnit_ is replaced only after the other checks have passed. A
    // seed file that cannot be opened makes OK fail as well.
    if (server_ == kServerOxa || server_ == kServerTalven) return readMasterUnit();
    return true;
}

bool frmDataSource::readMasterUnit()
{
    std::ifstream seed(common::NativePath(seed_), std::ios::binary);
    if (!seed) {
        // The reason is copied at once, because later calls may overwrite errno.
        const std::string reason = std::strerror(errno);
        host_.ui().showMessage("Cannot open '" + seed_ + "'\n" + reason, kTitleError,
                               common::MessageIcon::Warning);
        requestFocus("txtSeed");
        return false;
    }
    char bytes[2] = {0, 0};
    seed.seekg(kMasterUnitOffset);
    seed.read(bytes, 2);
    // A short read puts the stream into a failed state, and gcount() then tells how many bytes
    // arrived: 0 when the file ends at or before the offset.
    const std::streamsize got = seed ? 2 : seed.gcount();
    std::string unit;
    // The bytes 'F' and 'T' give "FT", while 'M' and a zero byte give "M ". A zero first byte or a
    // file that is too short gives an empty unit, which is not treated as an error.
    if (got >= 1 && bytes[0] != '\0') {
        unit.push_back(bytes[0]);
        if (got == 2) unit.push_back(bytes[1] == '\0' ? ' ' : bytes[1]);
    }
    masterUnit_ = common::UpperAscii(unit);
    return true;
}

void frmDataSource::rememberState()
{
    accepted_.server = server_;
    accepted_.pdx = pdx_;
    accepted_.dbname = dbname_;
    accepted_.seed = seed_;
    accepted_.connectText = connectText_;
    // The chosen entry is kept as text, since its position can shift when the list changes. An
    // empty text means that none was chosen.
    accepted_.connectEntry =
        connectSelection_ >= 0 ? connectList_[static_cast<std::size_t>(connectSelection_)] : std::string();
}

void frmDataSource::restoreRemembered()
{
    server_ = accepted_.server;
    pdx_ = accepted_.pdx;
    dbname_ = accepted_.dbname;
    seed_ = accepted_.seed;
    connectText_ = accepted_.connectText;
    connectSelection_ = -1;
    if (!accepted_.connectEntry.empty()) {
        const auto at = std::find(connectList_.begin(), connectList_.end(), accepted_.connectEntry);
        // If the entry has left the list, the remembered connect text stands without a selection.
        if (at != connectList_.end()) {
            connectSelection_ = static_cast<int>(at - connectList_.begin());
            connectText_ = *at;
        }
    }
}

} // namespace editors
