// INI reading rules and the two writing operations.

#include <gtest/gtest.h>

#include "common/IniFile.h"
#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

namespace common {
namespace {

TEST(IniFile, SectionListInFileOrder)
{
    // The stray key ahead of the first header makes no section, blanks inside and around the
    // brackets are dropped, and "[]" counts as a section with an empty name. "First" and "first"
    // are listed separately although lookups ignore case.
    const IniFile file = IniFile::FromText(
        "; comment\r\nstray=1\r\n[First]\r\na=1\r\n\r\n  [ Second Name ]  \r\n[first]\n[]\r\n");
    EXPECT_EQ(file.SectionNames(), (std::vector<std::string>{"First", "Second Name", "first", ""}));
}

TEST(IniFile, ValueRules)
{
    const IniFile file = IniFile::FromText("[Map]\r\n"
                                           "Name = Town map \r\n"
                                           "quoted=\"  spaced  \"\r\n"
                                           "half=\"open\r\n"
                                           "url=http://x/?a=1&b=2\r\n"
                                           "empty=\r\n"
                                           "name=second\r\n"
                                           ";hidden=1\r\n"
                                           "noequals\r\n"
                                           "\tTabbed\t=\tv\t\r\n"
                                           "[MAP]\r\nname=other section\r\n"
                                           "[Unix]\nkey=lf only\n");
    struct Case {
        const char* section;
        const char* key;
        // Tells a key that is absent (nullopt) from one present with nothing after its '=' (an
        // empty string).
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Map", "name", "Town map"},     // first occurrence, trimmed
        {"map", "NAME", "Town map"},     // names ignore case
        {"Map", "quoted", "  spaced  "}, // one pair of quotes removed
        {"Map", "half", "\"open"},
        {"Map", "url", "http://x/?a=1&b=2"}, // after the first '='
        {"Map", "empty", ""},
        {"Map", ";hidden", std::nullopt},
        {"Map", "noequals", std::nullopt},
        {"Map", "tabbed", "v"},
        {"Unix", "key", "lf only"},
        {"Nowhere", "key", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(file.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
    // The lines come back trimmed at the ends but otherwise raw: quotes stay, and so do the
    // repeated key and the line without '='. The comment line is dropped. The line under "[MAP]"
    // is absent, so the first section with a matching name is the one listed.
    EXPECT_EQ(file.SectionLines("map"),
              (std::vector<std::string>{"Name = Town map", "quoted=\"  spaced  \"", "half=\"open",
                                        "url=http://x/?a=1&b=2", "empty=", "name=second", "noequals",
                                        "Tabbed\t=\tv"}));
}

class IniWrite : public ::testing::Test {
protected:
    std::string Text() const { return testsupport::readFile(path_); }
    // Declared before path_, which is built from it; members are initialised in the order of their
    // declaration.
    testsupport::TempDir dir_{"ini"};
    std::string path_ = dir_ / "t.ini";
};

TEST_F(IniWrite, WritesKeysIntoSectionsAndAppendsLines)
{
    // The file does not exist yet, so this append also creates it.
    ASSERT_TRUE(AppendIniLine(path_, "; header"));
    ASSERT_TRUE(WriteIniKey(path_, "A", "one", "1"));
    ASSERT_TRUE(WriteIniKey(path_, "B", "x", "y"));
    // The new key goes after the last line of [A], ahead of [B], and no section [a] is opened.
    ASSERT_TRUE(WriteIniKey(path_, "a", "two", "2"));   // into the existing section
    // The key is matched without regard to case, and its line is rewritten in place with the
    // caller's spelling: "one=1" becomes "ONE=uno" and stays ahead of "two=2".
    ASSERT_TRUE(WriteIniKey(path_, "A", "ONE", "uno")); // replaces the key's line
    EXPECT_EQ(Text(), "; header\r\n[A]\r\nONE=uno\r\ntwo=2\r\n[B]\r\nx=y\r\n");
    const auto file = IniFile::Load(path_);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Value("A", "one"), "uno");
    // Parent folders are not created for a write; a path through a missing one fails.
    EXPECT_FALSE(WriteIniKey(dir_ / "no/such/dir.ini", "A", "k", "v"));
    EXPECT_FALSE(IniFile::Load(dir_ / "missing.ini"));
}

} // namespace
} // namespace common
