// The map server's settings as the administrator leaves them in the hive.
#include "service/ServiceSettings.h"

#include <gtest/gtest.h>

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

using namespace service;
using testsupport::TempDir;

namespace {

// Builds a hive with both keys. productValues must hold complete lines with their newlines, while
// cacheRoot is put behind the equals sign as it stands, so the caller adds the quotes or a dword
// prefix. An empty cacheRoot leaves the value out altogether.
std::string Hive(const std::string& productValues, const std::string& cacheRoot)
{
    std::string text =
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]\n" + productValues;
    text += "\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots]\n";
    if (!cacheRoot.empty()) text += "\"/PLENWEB/cache,\"=" + cacheRoot + "\n";
    return text;
}

} // namespace

TEST(Settings, ReadFromTheHiveAsTheAdministratorWritesThem)
{
    TempDir folder("settings");
    struct Case {
        std::string productValues;
        std::string cacheRoot;
        ServiceSettings expected;
    };
    // The cache folder is the text before the first comma, with blanks trimmed: " /srv/cache ,x"
    // gives /srv/cache. Leading digits count, so 15min gives 15, and a negative or unreadable
    // cleanup gives 0. For logging, x gives 0, but an out-of-range 7, an empty value or a dword
    // gives the default 1.
    const std::vector<Case> cases = {
        {"\"CacheClean\"=\"30\"\n\"Logging\"=\"3\"\n",
         "\"/var/cache/plenweb,,1\"",
         {"/var/cache/plenweb", 30, 3}},
        // the leading number counts, as in the settings dialog
        {"\"CacheClean\"=\"15min\"\n\"Logging\"=\"4 - errors, warnings, trace, process (brief)\"\n",
         "\"/srv/cache\"",
         {"/srv/cache", 15, 4}},
        {"\"CacheClean\"=\"0\"\n\"Logging\"=\"x\"\n", "\" /srv/cache ,x\"", {"/srv/cache", 0, 0}},
        {"\"CacheClean\"=\"-5\"\n\"Logging\"=\"7\"\n", "\"\"", {"", 0, 1}},
        {"\"CacheClean\"=\"x\"\n\"Logging\"=\"\"\n", "dword:00000001", {"", 0, 1}},
        {"", "", {"", 0, 1}}, // nothing set
        {"\"CacheClean\"=dword:0000001e\n\"Logging\"=dword:00000003\n",
         "\"/c,,1\"",
         {"/c", 0, 1}}, // not strings
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so a new RegistrySettings is made after the write
        // and sees only that case's values.
        testsupport::writeFile(folder / "registry.reg", Hive(c.productValues, c.cacheRoot));
        RegistrySettings settings(folder / "registry.reg");
        const ServiceSettings read = settings.read();
        EXPECT_EQ(read.cacheDirectory, c.expected.cacheDirectory) << c.productValues << c.cacheRoot;
        EXPECT_EQ(read.cleanupMinutes, c.expected.cleanupMinutes) << c.productValues;
        EXPECT_EQ(read.loggingLevel, c.expected.loggingLevel) << c.productValues;
    }
    // No hive at all: nothing set.
    EXPECT_EQ(RegistrySettings(folder / "missing.reg").read(), (ServiceSettings{"", 0, 1}));
}

TEST(Settings, TheSampleHiveAndTheCommandLinesOverrides)
{
    const std::string sample = testsupport::sourcePath("samples/registry/registry.reg");
    EXPECT_EQ(RegistrySettings(sample).read(), (ServiceSettings{"/var/cache/plenweb", 30, 2}));

    // Only the fields set here replace the hive's: the cleanup time is left alone and keeps the
    // sample's 30.
    SettingsOverrides overrides;
    overrides.cacheDirectory = "/tmp/x";
    overrides.loggingLevel = 5;
    OverriddenSettings settings(std::make_unique<RegistrySettings>(sample), overrides);
    EXPECT_EQ(settings.read(), (ServiceSettings{"/tmp/x", 30, 5}));
    // The description still names the hive file beneath the overrides.
    EXPECT_NE(settings.describe().find(sample), std::string::npos);
}
