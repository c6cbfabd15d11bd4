// The installation report: its lines byte for byte for a configured server
// and for a machine without one, the version rule, the CGM check, the script
// map and virtual root warnings, plxdiag printing the same lines, and the
// report file in the user's private folder.
#include "SettingsFixtures.h"

#include "settings/InstallationReport.h"
#include "settings/frmRegEdit.h"

#include "testsupport/Program.h"
#include "testsupport/ScriptedUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

using namespace settingstest;
using settings::CgmMimeCheck;
using testsupport::TempDir;

namespace {

// A registry in which every check of the report succeeds. The MIME entries stand wholly in the
// value names, with empty data, and the three product roots are spelled in different cases with a
// trailing comma in the name. Other tests change this text through Replaced, which needs the exact
// wording, so a change here can break their search strings.
const std::string kFullHive = R"(REGEDIT4

[HKEY_LOCAL_MACHINE\SOFTWARE\Korvana\PLENWEB\CurrentVersion]
"Description"="Plenvia Web Map"
"Version"="1.0.11"
"IDNumber"="PWM-1000-0427"
"RelDate"="03/15/2024"
"PathName"="/opt/plenvia"
"CacheClean"="30"
"Logging"="3"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Resource Kit\PERL5]
"BIN"="/usr/bin/perl"
"HTML-DOCS"="/usr/share/doc/perl"
"PRIVLIB"="/usr/share/perl/5.36"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Inetsrv\CurrentVersion]
"Description"="Apache HTTP Server"
"MajorVersion"=dword:00000004
"MinorVersion"=dword:00000000

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\InetInfo\Parameters\MimeMap]
"text/html,htm,,h"=""
"image/cgm,cgm,,5"=""

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\W3SVC]
"DisplayName"="World Wide Web Publishing Service"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\W3SVC\Parameters]
"MajorVersion"=dword:00000002
"MinorVersion"=dword:00000001

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\W3SVC\Parameters\Script Map]
".pl"="/usr/bin/perl %s %s"
".idc"="/opt/plenvia/bin/idcrun %s"

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\W3SVC\Parameters\Virtual Roots]
"/"="/var/www/html,,1"
"/plenweb/Scripts,"="/opt/plenvia/scripts,,4"
"/PLENWEB/cache,"="/var/cache/plenweb,,1"
"/Plenweb/HTML,"="/opt/plenvia/doc,,1"
)";

// The expected report for kFullHive. The cache directory line shows the registry data with its
// ",,1", which the dialog cuts off. The version lines have three blanks after the colon, two from
// the label and one from the version text. Lists without a warning are followed by two empty
// lines.
const std::string kFullReport = R"(Plenvia Web Map -- Product Information:
  Description:  Plenvia Web Map
  Version:  1.0.11
  Product No.:  PWM-1000-0427
  Release Date:  03/15/2024

Plenvia Web Map Settings:
  Install Path:  /opt/plenvia
  Cache Directory:  /var/cache/plenweb,,1
  Cache Clean Interval:  30
  Logging Options:  3 - errors, warnings, trace

PERL Interpreter:
  Path:  /usr/bin/perl
  HTML Documents:  /usr/share/doc/perl
  PERL Library:  /usr/share/perl/5.36

Internet Information Server:
  Description:  Apache HTTP Server
  Version:   4

IIS Registered MIME Types:
  text/html,htm,,h
  image/cgm,cgm,,5


IIS WWW Services:
  Description:  World Wide Web Publishing Service
  Version:   2.1

IIS WWW Script Map:
  .pl -- /usr/bin/perl %s %s
  .idc -- /opt/plenvia/bin/idcrun %s


IIS Virtual Roots:
  / -- /var/www/html,,1
  /plenweb/Scripts, -- /opt/plenvia/scripts,,4
  /PLENWEB/cache, -- /var/cache/plenweb,,1
  /Plenweb/HTML, -- /opt/plenvia/doc,,1


)";

// A machine without the product and without the web server.
const std::string kEmptyReport = R"(Plenvia Web Map -- Product Information:
  Description:  
  Version:  
  Product No.:  
  Release Date:  

Plenvia Web Map Settings:
  Install Path:  
  Cache Directory:  
  Cache Clean Interval:  
  Logging Options:  

PERL Interpreter:
  Path:  
  HTML Documents:  
  PERL Library:  

Internet Information Server:
  Description:  
  Version:  N/A

IIS Registered MIME Types:

  * Warning -- CGM Mime Type not found.

IIS WWW Services:
  Description:  
  Version:  N/A

IIS WWW Script Map:

  * Warning -- Web server not configured to support PERL scripts.
  * Warning -- Web server not configured to support IDC scripts.

IIS Virtual Roots:

  * Warning -- Web server not configured to recognize Plenvia Web Map Scripts.
  * Warning -- Web server not configured to recognize Plenvia Web Map Cache.
  * Warning -- Web server not configured to recognize Plenvia Web Map HTML Help.

)";

// The logging text is handed in by the caller and not looked up from the hive's "Logging" value,
// so a test that compares that line has to pass the matching entry.
std::string Report(const std::string& hiveText, const std::string& logging = "")
{
    Hive hive(hiveText);
    return settings::reportText(settings::installationReport(hive.registry, logging));
}

// The report's line for a label, e.g. the second "  Version:  ".
std::vector<std::string> LinesOf(const std::string& text)
{
    // Each '\n' ends a line, and text after the last one would be dropped. The number of lines is
    // therefore the number of line ends, and empty lines count.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The lines of the report that follow a header line: the section's lines.
std::vector<std::string> After(const std::string& text, const std::string& header, std::size_t count)
{
    const std::vector<std::string> lines = LinesOf(text);
    const auto at = std::find(lines.begin(), lines.end(), header);
    // The header and count more lines must be there: a header at index 10 with a count of 5 needs
    // at least 16 lines. The exception turns a missing section into a failed test instead of a
    // read past the end.
    if (at == lines.end() || lines.end() - at <= static_cast<std::ptrdiff_t>(count))
        throw std::logic_error("no section " + header);
    return std::vector<std::string>(at + 1, at + 1 + static_cast<std::ptrdiff_t>(count));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The first occurrence alone is changed. The exception keeps a test from running on an
    // unchanged fixture after its wording has moved on.
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
    return text.replace(at, from.size(), to);
}

} // namespace

// The second argument is the full entry for the hive's "3", as the dialog would pass it from its
// selected index.
TEST(InstallationReport, AConfiguredServerLineByLine)
{
    EXPECT_EQ(Report(kFullHive, "3 - errors, warnings, trace"), kFullReport);
}

TEST(InstallationReport, AMachineWithoutTheServerGetsEveryWarning)
{
    TempDir folder("settings-report");
    // A registry file that does not exist and one with nothing but its header line must give the
    // same report.
    const std::string report =
        settings::reportText(settings::installationReport(common::Registry(folder / "none.reg"), ""));
    // In kEmptyReport the labels without a value keep their two trailing blanks. An editor that
    // strips blanks at line ends would break this comparison.
    EXPECT_EQ(report, kEmptyReport);
    EXPECT_EQ(Report("REGEDIT4\n"), kEmptyReport);
    // Forty lines when every list is empty and every warning comes out.
    // Forty lines: the three lists are empty, and lines 34 and 39 hold two and three warnings.
    EXPECT_EQ(LinesOf(report).size(), 40u);
}

TEST(InstallationReport, VersionsAreMajorPlusMinorTenthsInSinglePrecision)
{
    struct Case {
        std::int32_t major, minor;
        const char* text;
    };
    const Case cases[] = {
        {4, 0, " 4"},  {2, 1, " 2.1"},  {3, 0, " 3"},   {4, 10, " 5"},  {0, 5, " 0.5"}, {1, 25, " 3.5"},
        {0, 0, "N/A"}, {-1, -1, "N/A"}, {-1, 0, "N/A"}, {0, -1, "N/A"}, {3, 3, " 3.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::versionText(c.major, c.minor), c.text) << c.major << "." << c.minor;

    // MajorVersion 3 and no MinorVersion.
    const std::string hive =
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters]\n"
        "\"MajorVersion\"=dword:00000003\n";
    // The missing minor version counts as 0 here, so the result is that of the row {3, 0} and not
    // "N/A".
    EXPECT_EQ(After(Report(hive), "IIS WWW Services:", 2),
              (std::vector<std::string>{"  Description:  ", "  Version:   3"}));
}

// The last name of type image/cgm, in any case, decides alone. Its final field ";" means the entry
// may be incorrect, while "x" and "5" are accepted. A later name of another type does not reset
// the result, and "image/cgmx" is a different type.
TEST(InstallationReport, TheCgmCheckTakesTheLastCgmName)
{
    struct Case {
        std::vector<std::string> names;
        CgmMimeCheck check;
    };
    const Case cases[] = {
        {{}, CgmMimeCheck::NotFound},
        {{"image/gif,gif,,g"}, CgmMimeCheck::NotFound},
        {{"image/cgm,cgm,,;"}, CgmMimeCheck::MayBeIncorrect},
        {{"image/cgm,cgm,,x"}, CgmMimeCheck::Found},
        {{"IMAGE/CGM,CGM,,;"}, CgmMimeCheck::MayBeIncorrect},
        {{"Image/CGM,cgm,,5"}, CgmMimeCheck::Found},
        {{"image/cgm,cgm,,;", "image/cgm,cgm,,5"}, CgmMimeCheck::Found},
        {{"image/cgm,cgm,,5", "image/cgm,cgm,,;"}, CgmMimeCheck::MayBeIncorrect},
        {{"image/cgm,cgm,,;", "text/html,htm,,h"}, CgmMimeCheck::MayBeIncorrect},
        {{"image/cgmx,cgm,,5"}, CgmMimeCheck::NotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::checkCgmMime(c.names), c.check) << ::testing::PrintToString(c.names);

    const std::string mayBe =
        Report(Replaced(kFullHive, "\"text/html,htm,,h\"=\"\"\n\"image/cgm,cgm,,5\"=\"\"",
                        "\"text/html,htm,,h\"=\"\"\n\"image/cgm,cgm,,;\"=\"\""));
    // Six lines reach as far as the next section's header, so the comparison also proves that
    // there is one warning and one empty line on either side of it.
    EXPECT_EQ(After(mayBe, "IIS Registered MIME Types:", 6),
              (std::vector<std::string>{"  text/html,htm,,h", "  image/cgm,cgm,,;", "",
                                        "  * Warning -- CGM Mime Type may be incorrect.", "",
                                        "IIS WWW Services:"}));
    const std::string fine = Report(Replaced(kFullHive, "image/cgm,cgm,,5", "image/cgm,cgm,,x"));
    // With no warning to print, the empty line that ends the list and the one that ends the
    // section stand together.
    EXPECT_EQ(
        After(fine, "IIS Registered MIME Types:", 5),
        (std::vector<std::string>{"  text/html,htm,,h", "  image/cgm,cgm,,x", "", "", "IIS WWW Services:"}));
}

// The changed extensions are still listed as they are stored, but ".PL" and ".Idc" no longer
// satisfy the check, so both script warnings appear. "/PLENWEB/SCRIPTS," still counts as the
// scripts root, while the help root without its comma is listed and warned about.
TEST(InstallationReport, ScriptExtensionsCompareExactlyAndVirtualRootsInAnyCase)
{
    std::string hive = Replaced(kFullHive, "\".pl\"=", "\".PL\"=");
    hive = Replaced(hive, "\".idc\"=", "\".Idc\"=");
    hive = Replaced(hive, "\"/Plenweb/HTML,\"", "\"/Plenweb/HTML\"");        // no comma: not the root
    hive = Replaced(hive, "\"/plenweb/Scripts,\"", "\"/PLENWEB/SCRIPTS,\""); // any case
    const std::vector<std::string> lines = LinesOf(Report(hive));
    const std::vector<std::string> expected = {
        "IIS WWW Script Map:",
        "  .PL -- /usr/bin/perl %s %s",
        "  .Idc -- /opt/plenvia/bin/idcrun %s",
        "",
        "  * Warning -- Web server not configured to support PERL scripts.",
        "  * Warning -- Web server not configured to support IDC scripts.",
        "",
        "IIS Virtual Roots:",
        "  / -- /var/www/html,,1",
        "  /PLENWEB/SCRIPTS, -- /opt/plenvia/scripts,,4",
        "  /PLENWEB/cache, -- /var/cache/plenweb,,1",
        "  /Plenweb/HTML -- /opt/plenvia/doc,,1",
        "",
        "  * Warning -- Web server not configured to recognize Plenvia Web Map HTML Help.",
        "",
    };
    // Without this check a report shorter than the expected lines would move the iterator below to
    // before the beginning.
    ASSERT_GE(lines.size(), expected.size());
    // The comparison takes the last lines of the report, so the sections before the script map
    // have no effect on it.
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(expected.size()), lines.end()),
        expected);
}

// The program runs as a process of its own and finds the registry through PLENVIA_REGISTRY. Its
// output is held against both the fixed text and the dialog's box, which ties the two users of the
// report together.
TEST(InstallationReport, PlxdiagPrintsTheSameLines)
{
    Hive hive(kFullHive);
    testsupport::ProgramRun run;
    run.arguments = {testsupport::buildPath("admin/settings/plxdiag")};
    run.environment = {"PLENVIA_REGISTRY=" + hive.path};
    run.timeoutSeconds = 60;
    testsupport::ProgramResult result = testsupport::runProgram(run);
    EXPECT_EQ(result.exitStatus, 0) << result.standardError;
    // The logging line names the entry the dialog selects for "3".
    EXPECT_EQ(result.standardOutput, kFullReport);
    EXPECT_EQ(result.standardError, "");

    // The same lines the dialog writes and shows.
    TempDir reports("settings-report");
    testsupport::ScriptedUi ui;
    FakeDrives drives;
    // The report goes into a subfolder that does not exist yet; loading the form creates it.
    settings::frmRegEdit form(hive.registry, ui, drives, reports / "plxadmin");
    form.load();
    EXPECT_EQ(form.diagnostics(), result.standardOutput);

    TempDir empty("settings-report");
    // The division binds tighter than the plus, so the path is put together first and the
    // variable's name is set before it.
    run.environment = {"PLENVIA_REGISTRY=" + empty / "missing.reg"};
    result = testsupport::runProgram(run);
    // A registry that cannot be opened does not stop the report: it is printed with its warnings,
    // the reason goes to standard error, and the exit status is 1.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput, kEmptyReport);
    EXPECT_NE(result.standardError.find("missing.reg: No such file or directory"), std::string::npos)
        << result.standardError;

    // The environment still names the missing registry, so this also shows that the help text does
    // not depend on one. Status 0 tells it apart from the run before.
    run.arguments.push_back("--help");
    result = testsupport::runProgram(run);
    EXPECT_EQ(result.exitStatus, 0);
    // Searching backwards from position 0 can match at the very start alone, so this tests how the
    // output begins.
    EXPECT_EQ(result.standardOutput.rfind("usage: plxdiag", 0), 0u);
}

// Follows the report from load() to the file and back: the path, the file's bytes, the text in the
// box and the folder's mode must agree with one another and with kFullReport.
TEST(ReportFile, LandsInThePrivateFolderAndTheDialogShowsIt)
{
    Hive hive(kFullHive);
    TempDir runtime("settings-runtime");
    const std::string folder = runtime / "plxadmin";
    testsupport::ScriptedUi ui;
    FakeDrives drives;
    settings::frmRegEdit form(hive.registry, ui, drives, folder);
    form.load();
    // ASSERT is needed because the lines below dereference the path.
    ASSERT_TRUE(form.reportPath().has_value());
    EXPECT_EQ(*form.reportPath(), folder + "/PLXDiag.txt");
    EXPECT_EQ(testsupport::readFile(*form.reportPath()), kFullReport);
    EXPECT_EQ(form.diagnostics(), kFullReport);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask keeps the permission bits; the folder must be open to its owner and closed to group
    // and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Opened again, the report is written anew over the old one, nothing else.
    testsupport::writeFile(hive.path, Replaced(kFullHive, "\"30\"", "\"45\""));
    // The same form is loaded again after its registry file was rewritten, so the value 45 shows
    // that load() reads the settings afresh and replaces the earlier report.
    form.load();
    EXPECT_NE(form.diagnostics().find("  Cache Clean Interval:  45\n"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(*form.reportPath()), form.diagnostics());
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    // A single entry shows that the atomic write left no temporary file beside the report.
    EXPECT_EQ(entries, 1u);
}

// Each folder fails at a different point. Below "blocked" the parent is a file, so preparing it
// fails. "linked" passes mkdir with EEXIST, but lstat sees a link and no folder. The relative path
// is refused before any call to the system, and the empty one makes the form skip the report
// altogether.
TEST(ReportFile, AFolderThatCannotBeMadeOpensTheDialogWithoutAReport)
{
    Hive hive(kFullHive);
    TempDir runtime("settings-runtime");
    struct Case {
        std::string folder;
        std::function<void()> arrange;
    };
    const std::string blocked = runtime / "blocked";
    const std::string linked = runtime / "linked";
    const Case cases[] = {
        {blocked + "/plxadmin",
         [&] { testsupport::writeFile(blocked, "a file where the folder's parent should be"); }},
        {linked,
         [&] { std::filesystem::create_directory_symlink(runtime.str(), linked); }}, // not a real folder
        {"relative/plxadmin", [] {}},
        {"", [] {}},
    };
    for (const Case& c : cases) {
        // The obstacle is put in place just before the form is loaded, since load() is what tries
        // to make the folder.
        c.arrange();
        testsupport::ScriptedUi ui;
        FakeDrives drives;
        settings::frmRegEdit form(hive.registry, ui, drives, c.folder);
        form.load();
        EXPECT_FALSE(form.reportPath().has_value()) << c.folder;
        EXPECT_EQ(form.diagnostics(), "");
        // The failure stays silent: no message box opens, and the missing path is the sign of it.
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(form.cacheClean(), "30"); // the settings load all the same
        EXPECT_EQ(form.loggingIndex(), 3);
    }
    // The link leads to the runtime folder itself, so a report written through it would have
    // turned up here.
    EXPECT_FALSE(std::filesystem::exists(runtime / "PLXDiag.txt"));
}

TEST(ReportFile, TheFolderComesFromTheUsersRuntimeOrCacheFolder)
{
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    // An optional keeps a variable that was unset apart from one that was set to empty text, so
    // both can be restored exactly.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // The value is copied into a string because the pointer from getenv may no longer hold
        // after the setenv calls below.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    struct Case {
        const char* runtime;
        const char* cache;
        const char* home;
        const char* folder;
    };
    // The runtime folder wins over the cache folder, and that over HOME, which alone gets
    // "/.cache" added. Empty and relative values count as unset: in the fourth row both XDG values
    // lack the leading '/', so the choice falls to HOME. With nothing usable the folder is empty.
    const Case cases[] = {
        {"/run/user/1000", "/home/ann/.cache", "/home/ann", "/run/user/1000/plxadmin"},
        {nullptr, "/home/ann/.cache", "/home/ann", "/home/ann/.cache/plxadmin"},
        {"", nullptr, "/home/ann", "/home/ann/.cache/plxadmin"},
        {"relative", "also/relative", "/home/ann", "/home/ann/.cache/plxadmin"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // The order must match that of names, as both arrays share one index.
        const char* values[] = {c.runtime, c.cache, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        // EXPECT lets the loop run on to the restoring code below; an ASSERT would leave the test
        // early with the environment still changed.
        EXPECT_EQ(settings::defaultReportFolder(), c.folder);
    }
    // The environment belongs to the whole process, so tests that run later in it would otherwise
    // see the last row, with all three variables unset.
    for (int i = 0; i < 3; ++i) {
        if (saved[static_cast<std::size_t>(i)])
            ::setenv(names[i], saved[static_cast<std::size_t>(i)]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}
