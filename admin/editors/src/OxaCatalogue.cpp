// The OXA Direct catalogue: the project database's feature table for the
// feature set editor and the extended properties dialog, and the feature
// tables listed in mscatalog.

#include "common/IniFile.h"
#include "common/Numbers.h"
#include "common/Paths.h"
#include "editors/DataConnections.h"
#include "editors/FeatureCatalogue.h"
#include "editors/Texts.h"
#include "editors/frmCAD.h"
#include "editors/frmDataSource.h"
#include "editors/frmFeature.h"

#include <algorithm>

namespace editors {

namespace {

// A table name read from project.tab is outside input: it is quoted as an
// identifier, never spliced in as SQL.
std::string QuotedIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Opens a data source's database: by its database file, else through ODBC
// with its tested connect string.
std::unique_ptr<DatabaseConnection> OpenSource(DataConnections& connections, const frmDataSource& source,
                                               DatabaseError& error)
{
    if (!source.databaseFile().empty())
        return connections.openFile(common::NativePath(source.databaseFile()), error);
    return connections.openConnectString(source.testedConnectString(), error);
}

void ShowError(common::UserInterface& ui, const DatabaseError& error)
{
    ui.showMessage(error.description, "ERROR - " + std::to_string(error.number),
                   common::MessageIcon::Warning);
}

std::optional<QueryRows> QueryTwice(DatabaseConnection& database, const std::string& lower,
                                    const std::string& upper, DatabaseError& error)
{
    std::optional<QueryRows> rows = database.query(lower, error);
    if (!rows) rows = database.query(upper, error);
    return rows;
}

std::string Decimal(const std::string& text)
{
    return common::FormatNumber(common::ReadNumber(text));
}

// The catalogue rows as OXA catalogue entries, in list order. Rows without
// a category or mslink cannot be selected by a map and are left out.
std::optional<Catalogue> ReadOxaCatalogue(common::UserInterface& ui, DatabaseConnection& database,
                                          const std::string& featureTable)
{
    DatabaseError error;
    std::optional<QueryRows> rows = QueryTwice(
        database, "select fname,category,mslink from " + QuotedIdentifier(featureTable),
        "select FNAME,CATEGORY,MSLINK from " + QuotedIdentifier(common::UpperAscii(featureTable)), error);
    if (!rows) {
        ShowError(ui, error);
        return std::nullopt;
    }
    Catalogue catalogue;
    catalogue.entries.reserve(rows->rows.size());
    for (std::size_t r = 0; r < rows->rows.size(); ++r) {
        const std::optional<std::string> category = rows->value(r, "category");
        const std::optional<std::string> mslink = rows->value(r, "mslink");
        if (!category || !mslink) continue;
        catalogue.entries.push_back(
            OxaCatalogueEntry(rows->value(r, "fname").value_or(""), Decimal(*category), Decimal(*mslink)));
    }
    std::stable_sort(catalogue.entries.begin(), catalogue.entries.end(),
                     [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    return catalogue;
}

} // namespace

void frmFeature::loadOxaCatalogue(const frmDataSource& source)
{
    // One snapshot per data source and database, shared while it is unchanged.
    const std::string key = "OXA " + source.name() + "\n" + source.testedConnectString() + "\n" +
                            source.databaseFile() + "\n" + source.featureTable();
    if ((catalogue_ = host_.catalogueOfReading(key))) return;
    common::UserInterface& ui = host_.ui();
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> database = OpenSource(host_.connections(), source, error);
    if (!database) {
        ShowError(ui, error);
        return;
    }
    std::optional<Catalogue> catalogue = ReadOxaCatalogue(ui, *database, source.featureTable());
    database->close();
    if (!catalogue) return;
    catalogue_ = host_.shareCatalogue(key, std::move(*catalogue));
}

void frmCAD::fillOxaLists(const frmDataSource& source)
{
    DatabaseError error;
    std::unique_ptr<DatabaseConnection> database = OpenSource(connections_, source, error);
    if (!database) {
        ShowError(ui_, error);
        return;
    }
    std::optional<Catalogue> catalogue = ReadOxaCatalogue(ui_, *database, source.featureTable());
    if (!catalogue) {
        database->close();
        return;
    }
    for (std::string& entry : catalogue->entries) lists_[0].entries.push_back(std::move(entry));

    std::optional<QueryRows> tables =
        QueryTwice(*database, "select tablename,entitynum from mscatalog where tabletype=16",
                   "select TABLENAME,ENTITYNUM from MSCATALOG where TABLETYPE=16", error);
    if (!tables) {
        ShowError(ui_, error);
    } else {
        std::vector<std::string> entries;
        for (std::size_t r = 0; r < tables->rows.size(); ++r) {
            const std::string name(common::TrimBlanks(tables->value(r, "tablename").value_or("")));
            entries.push_back(name + std::string(kBlankRunLength, ' ') + "(" +
                              Decimal(tables->value(r, "entitynum").value_or("0")) + ")");
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
        for (std::string& entry : entries) lists_[1].entries.push_back(std::move(entry));
    }
    database->close();
}

} // namespace editors
