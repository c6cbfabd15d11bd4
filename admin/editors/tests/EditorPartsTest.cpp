// The editors' pieces that stand on their own: the order and sharing of
// choice lists, catalogue entries, connect strings as shown and as stored.

#include <gtest/gtest.h>

#include "editors/DataConnections.h"
#include "editors/FeatureCatalogue.h"
#include "editors/NameIndex.h"
#include "editors/frmDataSource.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace editors {
namespace {

// Checks the helpers behind the editors' choice lists, catalogue entries and connect strings
// against literal results. The NameIndex tests fill an index and read it back, directly or through
// ChoiceList. The catalogue tests build entries and take them apart again, then read feature files
// written to a temporary folder. The connect string tests compare text in with text out.
TEST(NameIndex, AlphabeticalWithoutRegardToCaseAndNeverTwice)
{
    NameIndex index;
    for (const char* name : {"roads", "Parcels", "ROADS", "alpha", "Main_Roads", "Main Roads", "b"})
        EXPECT_TRUE(index.insert(name)) << name;
    EXPECT_FALSE(index.insert("roads")) << "a name is listed once";
    // Case is ignored first and only breaks ties, so "ROADS" comes just before "roads". The blank
    // sorts ahead of the underscore, which puts "Main Roads" before "Main_Roads".
    EXPECT_EQ(index.names(), (std::vector<std::string>{"alpha", "b", "Main Roads", "Main_Roads", "Parcels",
                                                       "ROADS", "roads"}));
    EXPECT_TRUE(index.contains("ROADS"));
    EXPECT_FALSE(index.contains("Roads")) << "exact text, case included";
    EXPECT_TRUE(index.erase("ROADS"));
    EXPECT_FALSE(index.erase("ROADS"));
    EXPECT_TRUE(index.contains("roads"));
}

TEST(NameIndex, FixedEntriesTakeTheirPlaceInTheList)
{
    NameIndex index;
    for (const char* name : {"Utility", "Roads", "Trees"}) index.insert(name);
    EXPECT_EQ(ChoiceList(index, "(none)").entries(),
              (std::vector<std::string>{"(none)", "Roads", "Trees", "Utility"}));
    // The fixed entry is sorted in with the names, not pinned to the top; "(none)" comes first
    // above because a parenthesis sorts before letters.
    EXPECT_EQ(ChoiceList(index, "SESSION_MARKERS").entries(),
              (std::vector<std::string>{"Roads", "SESSION_MARKERS", "Trees", "Utility"}));
    EXPECT_TRUE(ChoiceList(index, "(none)").contains("(none)"));
    EXPECT_FALSE(ChoiceList(index).contains("(none)"));
    NameIndex empty;
    EXPECT_EQ(ChoiceList(empty, "(none)").entries(), (std::vector<std::string>{"(none)"}));
}

TEST(Catalogue, EntryFormsAndIdentifiers)
{
    const std::string blanks(100, ' ');
    EXPECT_EQ(OxaCatalogueEntry("  Main Road ", "1", "1001"), "Main Road" + blanks + "(1/1001)");
    // This form has one blank more than the other, 101 in all, because its parenthesis brings its
    // own.
    EXPECT_EQ(TalvenCatalogueEntry("Hydrant", 101), "Hydrant" + blanks + " (101)");
    EXPECT_EQ(EntryIdentifier(OxaCatalogueEntry("Main Road", "1", "1001")), "1/1001");
    // The identifier comes from the last parentheses, so "(old)" in the name is passed over.
    EXPECT_EQ(EntryIdentifier(TalvenCatalogueEntry("Hydrant (old)", 101)), "101");
    EXPECT_EQ(EntryIdentifier("12:3"), "");
    EXPECT_TRUE(HasBlankRun(TalvenCatalogueEntry("Tree", 102)));
    // 99 blanks are too few to count as a run, while the 101 of the entry above are enough.
    EXPECT_FALSE(HasBlankRun("Tree" + std::string(99, ' ') + "(1)"));
    EXPECT_TRUE(IsExtendedFeature("12:3:::::7"));
    EXPECT_TRUE(IsExtendedFeature("999"));
    EXPECT_FALSE(IsExtendedFeature("fire"));
}

TEST(Catalogue, TalvenFeaturesFromEveryRulesFolder)
{
    testsupport::TempDir dir("catalogue");
    std::filesystem::create_directories(dir.path() / "a/rules");
    std::filesystem::create_directories(dir.path() / "b/rules");
    std::filesystem::create_directories(dir.path() / "c");
    // Only 12 and 2.5 give entries here, the latter as 2. The first line is dropped although it
    // looks like an entry, and so are the zero, the negative number and the line without an equals
    // sign.
    testsupport::writeFile(dir / "a/rules/feature.dta",
                           "1=skipped: the first line\r\n12=Road\r\n0=Zero\r\n-4=Minus\r\n"
                           "text only\r\n2.5=Rounded\r\n");
    testsupport::writeFile(dir / "b/rules/feature.dta", "header\n7=Tree\n");
    // Backslashes and a trailing separator in the search path, a folder
    // without feature.dta, and a trailing ';'.
    testsupport::writeFile(dir / "talven.ini", "[Field View]\r\nSearchPath=" + dir.str() + "\\a;" +
                                                   dir.str() + "/b/;" + dir.str() + "/c;\r\n");
    const Catalogue catalogue = ReadTalvenCatalogue(dir / "talven.ini");
    // The numbers do not set the order: 12 comes before 2.
    EXPECT_EQ(catalogue.entries,
              (std::vector<std::string>{TalvenCatalogueEntry("Road", 12), TalvenCatalogueEntry("Rounded", 2),
                                        TalvenCatalogueEntry("Tree", 7)}));
    EXPECT_TRUE(ReadTalvenCatalogue(dir / "missing.ini").entries.empty());
}

TEST(ConnectStrings, PasswordsAreMaskedWhereShown)
{
    // The mask has one star for each character of the password, six for "secret" and two for "xy"
    // below, and stops at the semicolon. The key is found in either case.
    EXPECT_EQ(MaskedConnectString("DSN=Roads;UID=reader;PWD=secret;"), "DSN=Roads;UID=reader;PWD=******;");
    EXPECT_EQ(MaskedConnectString("DSN=a;pwd=xy; c:\\db\\roads.mdb"), "DSN=a;pwd=**; c:\\db\\roads.mdb");
    EXPECT_EQ(MaskedConnectString("DSN=a;PWD="), "DSN=a;PWD=");
    EXPECT_EQ(MaskedConnectString("DSN=NOPWD=x;"), "DSN=NOPWD=x;") << "only the PWD key";
}

TEST(ConnectStrings, TheReportedStringTidied)
{
    struct Case {
        const char* reported;
        const char* field;
        const char* tested;
    };
    // The first two rows lose the APP part, and the first its "ODBC;" prefix too. In the third the
    // DSN comes from the field, replacing "default", while the UID stays as reported and the
    // field's empty PWD is not added.
    const Case cases[] = {
        {"ODBC;DSN=Roads;UID=a;APP=plxadmin;PWD=;", "DSN=Roads;", "DSN=Roads;UID=a;PWD=;"},
        {"DSN=Roads;UID=a;APP=plxadmin", "DSN=Roads;", "DSN=Roads;UID=a"},
        {"DSN=default;UID=a;", "DSN=Parcels;UID=;PWD=;", "DSN=Parcels;UID=a;"},
        {"DSN=Roads;", "DSN=Roads;", "DSN=Roads;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TidyReportedConnectString(c.reported, c.field), c.tested) << c.reported;
}

} // namespace
} // namespace editors
