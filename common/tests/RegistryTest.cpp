// The registry routines over a hive file: what each read gives for missing
// keys, missing values and values of other types, the cuts of a string read,
// the enumeration's order and buffer, names in any case, writes that change
// only their own lines or nothing at all, and writers and readers at once.
#include "common/Registry.h"

#include "testsupport/Files.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>

using common::Registry;
using common::RegistryRoot;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Drives the registry routines against a hive file in a temporary folder and checks both what they
// return and what they leave on disk. A HiveFile writes the fixture text and holds a Registry on
// it; reads and enumerations are compared with fixed tables, while writes are followed by a read
// through the registry and often by a comparison of the file's bytes with the fixture after one
// replacement. Listing the folder shows what a write leaves beside the hive. The last tests cover
// threads working on one hive, the choice of the hive's path and the sample hive.
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;
constexpr const char* kProduct = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";
constexpr const char* kRoots = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";

// A hive with one value of every kind the routines tell apart.
const std::string kHive = R"(REGEDIT4

; The product's own settings.
[HKEY_LOCAL_MACHINE\SOFTWARE\Korvana\PLENWEB\CurrentVersion]
"PathName"="/opt/plenvia"
"MajorVersion"=dword:00000004
"AllBits"=dword:ffffffff
"Binary"=hex:41,42,00
"Expandable"=hex(2):41,00
"WithNul"=hex(1):41,42,00,43,44,00
"Escapes"="C:\\plenweb \"cache\" \t"
"Empty"=""
@="the default value"
"Wrapped"=hex(1):4c,69,6e,65,20,6f,6e,65,0a,\
  4c,69,6e,65,20,74,77,6f,00

[HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\W3SVC\Parameters\Virtual Roots]
"/PLENWEB/cache,"="/var/cache/plenweb,,1"
"/"="/var/www,,1"
"/PLENWEB/scripts,"="/opt/plenvia/scripts,,4"
)";

// The members are built in the order they stand: the path needs the folder, and the registry needs
// the path. The text is written in the constructor's body, after the registry exists, so the tests
// rely on the hive being read at each call and not at construction.
struct HiveFile {
    TempDir folder{"registry"};
    std::string path = folder / "registry.reg";
    Registry registry{path};
    explicit HiveFile(const std::string& text = kHive) { writeFile(path, text); }

    // Returns a sorted set, because a directory iterator gives its entries in no fixed order. The
    // write tests use it to show that only the hive and its lock file remain, with no temporary
    // file left over.
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// Changes the first occurrence only. It throws when the text is absent, so that an edit to the
// fixture cannot turn an expected result into the unchanged hive unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
    return text.replace(at, from.size(), to);
}

} // namespace

TEST(RegistryRead, StringsByKeyAndName)
{
    HiveFile hive;
    struct Case {
        const char* key;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {kProduct, "PathName", "/opt/plenvia"},
        {"software\\KORVANA\\plenweb\\currentversion", "PATHNAME", "/opt/plenvia"}, // any case
        {kProduct, "Escapes", "C:\\plenweb \"cache\" \\t"},                         // \\ and \" only
        {kProduct, "WithNul", "AB"},                                                // up to the first NUL
        {kProduct, "Wrapped", "Line one\nLine two"},                                // continued hex lines
        {kProduct, "", "the default value"},                                        // @
        {kProduct, "Empty", ""},
        {kProduct, "MajorVersion", ""},                 // a number is not a string
        {kProduct, "Binary", ""},                       // nor are binary data
        {kProduct, "Expandable", ""},                   // nor another string type
        {kProduct, "Missing", ""},                      // missing value
        {"SOFTWARE\\Korvana\\Nothing", "PathName", ""}, // missing key
        {"SOFTWARE\\Korvana", "PathName", ""},          // a parent without values
        {kRoots, "/plenweb/CACHE,", "/var/cache/plenweb,,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hive.registry.ReadString(kMachine, c.key, c.name), c.expected) << c.key << " / " << c.name;
    // The key path and the value name exist under the machine root, so the empty result shows that
    // the roots are kept apart.
    EXPECT_EQ(hive.registry.ReadString(RegistryRoot::CurrentUser, kProduct, "PathName"), "");
}

TEST(RegistryRead, NumbersTellAMissingKeyFromAMissingValue)
{
    HiveFile hive;
    struct Case {
        const char* key;
        const char* name;
        std::int32_t expected;
    };
    // The result 0 covers a missing value, a value of another type and a stored 0, while -1 stands
    // for a missing key. A stored ffffffff also reads as -1, so the number alone does not separate
    // these two.
    const Case cases[] = {
        {kProduct, "MajorVersion", 4},
        {kProduct, "majorversion", 4},
        {kProduct, "AllBits", -1},                   // the 32 bits as they are
        {kProduct, "MinorVersion", 0},               // missing value
        {kProduct, "PathName", 0},                   // not a number
        {kProduct, "Binary", 0},                     // not a number
        {"SOFTWARE\\Korvana", "MajorVersion", 0},    // the key exists as a parent
        {"SOFTWARE\\Microsoft", "MajorVersion", -1}, // missing key
        {"", "MajorVersion", 0},                     // the root always exists
    };
    for (const Case& c : cases)
        EXPECT_EQ(hive.registry.ReadNumber(kMachine, c.key, c.name), c.expected) << c.key << " / " << c.name;

    // A hive file that does not exist counts as a missing key and gives -1, whereas one that
    // exists but cannot be read gives 0, as a missing value does.
    Registry missingHive(hive.folder / "none.reg");
    EXPECT_EQ(missingHive.ReadNumber(kMachine, kProduct, "MajorVersion"), -1);
    EXPECT_EQ(missingHive.ReadString(kMachine, kProduct, "PathName"), "");
    Registry unreadableHive(hive.folder.str()); // a folder: opened, but it cannot be read
    EXPECT_EQ(unreadableHive.ReadNumber(kMachine, kProduct, "MajorVersion"), 0);
    EXPECT_EQ(unreadableHive.ReadString(kMachine, kProduct, "PathName"), "");
}

TEST(RegistryRead, AStringIsCutAt16384CharactersThenAtItsFirstNul)
{
    const std::string longText(20000, 'x');
    // Writes each byte as two hex digits with commas between, high half first: 'y' is 0x79 and
    // becomes "79", a NUL becomes "00". Taking the bytes as unsigned char keeps the index into the
    // digits from going negative.
    auto hexOf = [](const std::string& bytes) {
        std::string hex;
        static constexpr char kDigits[] = "0123456789abcdef";
        for (unsigned char c : bytes) {
            if (!hex.empty()) hex += ',';
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        return hex;
    };
    // The NUL is appended as a single character, since a NUL inside a literal would end the text
    // there. It stands at index 17000, past the cut at 16384, so it never shows in the result; the
    // one in the next text stands at index 100 and decides the length.
    const std::string nulLate = std::string(17000, 'y') + '\0' + "tail";
    const std::string nulEarly = std::string(100, 'z') + '\0' + std::string(20000, 'w');
    HiveFile hive("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Long]\n"
                  "\"Exact\"=\"" +
                  std::string(16384, 'e') + "\"\n\"Over\"=\"" + std::string(16385, 'o') + "\"\n\"Long\"=\"" +
                  longText + "\"\n\"NulLate\"=hex(1):" + hexOf(nulLate) +
                  "\n\"NulEarly\"=hex(1):" + hexOf(nulEarly) + "\n");
    // A text of exactly 16384 characters comes back whole, and one of 16385 loses its last
    // character, which pins the limit from both sides.
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Long", "Exact"), std::string(16384, 'e'));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Long", "Over"), std::string(16384, 'o'));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Long", "Long"), std::string(16384, 'x'));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Long", "NulLate"), std::string(16384, 'y'));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Long", "NulEarly"), std::string(100, 'z'));
}

TEST(RegistryEnumerate, ValuesInTheHivesOrderWithTheirDataAsText)
{
    HiveFile hive;
    std::vector<std::string> names, data;
    ASSERT_EQ(hive.registry.EnumerateValues(kMachine,
                                            "system\\currentcontrolset\\services\\w3svc\\parameters"
                                            "\\VIRTUAL ROOTS",
                                            names, data),
              0);
    EXPECT_EQ(names, (std::vector<std::string>{"/PLENWEB/cache,", "/", "/PLENWEB/scripts,"}));
    EXPECT_EQ(data,
              (std::vector<std::string>{"/var/cache/plenweb,,1", "/var/www,,1", "/opt/plenvia/scripts,,4"}));

    // The lists still hold the three virtual roots from the call above. Comparing them whole
    // afterwards shows that a call replaces their contents and does not append.
    ASSERT_EQ(hive.registry.EnumerateValues(kMachine, kProduct, names, data), 0);
    // The default value, written as @ in the hive, is listed under an empty name at the place
    // where it stands.
    EXPECT_EQ(names, (std::vector<std::string>{"PathName", "MajorVersion", "AllBits", "Binary", "Expandable",
                                               "WithNul", "Escapes", "Empty", "", "Wrapped"}));
    // Enumeration turns every type into text, unlike ReadString, which gives nothing for numbers
    // and binary data. Here ffffffff appears unsigned as 4294967295, though ReadNumber gives -1
    // for it, and the bytes 41,42,00 end at their NUL as "AB".
    EXPECT_EQ(data, (std::vector<std::string>{"/opt/plenvia", "4", "4294967295", "AB", "A", "AB",
                                              "C:\\plenweb \"cache\" \\t", "", "the default value",
                                              "Line one\nLine two"}));
}

TEST(RegistryEnumerate, MissingKeysAndUnreadableHivesGiveTheSystemsErrorAndEmptyLists)
{
    HiveFile hive;
    // The lists start out filled, so finding them empty after the failed call proves that it
    // cleared them.
    std::vector<std::string> names{"left over"}, data{"left over"};
    EXPECT_EQ(hive.registry.EnumerateValues(kMachine, "SOFTWARE\\Nothing", names, data), ENOENT);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(data.empty());
    // A key that exists only as the parent of others has no values.
    EXPECT_EQ(hive.registry.EnumerateValues(kMachine, "SOFTWARE\\Korvana", names, data), 0);
    EXPECT_TRUE(names.empty());
    // A missing file gives the same error as a missing key, while a folder in the hive's place
    // gives its own, so a caller can tell an unreadable hive from an absent one.
    EXPECT_EQ(Registry(hive.folder / "none.reg").EnumerateValues(kMachine, kProduct, names, data), ENOENT);
    EXPECT_EQ(Registry(hive.folder.str()).EnumerateValues(kMachine, kProduct, names, data), EISDIR);
}

TEST(RegistryEnumerate, EndsAtTheFirstValueThatDoesNotFitTheBuffer)
{
    // Builds the hex list for that many bytes of 'A', with a comma before each but the first: a
    // count of 3 gives "41,41,41".
    auto bytes = [](std::size_t count) {
        std::string hex;
        for (std::size_t i = 0; i < count; ++i) hex += i ? ",41" : "41";
        return hex;
    };
    struct Case {
        std::string third; // the line of the third of four values
        bool fits;
    };
    // Both limits are 128 bytes, counted separately for the name and for the data. Text needs one
    // of them for its NUL, so 127 characters fit (127 + 1 = 128) and 128 do not; binary data may
    // use all 128.
    const Case cases[] = {
        {"\"" + std::string(127, 'n') + "\"=\"x\"", true},    // a name of 127 and its NUL fit
        {"\"" + std::string(128, 'n') + "\"=\"x\"", false},   // a name of 128 does not
        {"\"Data\"=\"" + std::string(127, 'd') + "\"", true}, // 127 characters of data and the NUL
        {"\"Data\"=\"" + std::string(128, 'd') + "\"", false},
        {"\"Data\"=hex:" + bytes(128), true}, // binary data has no NUL to count
        {"\"Data\"=hex:" + bytes(129), false},
    };
    for (const Case& c : cases) {
        HiveFile hive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=\"1\"\n\"B\"=dword:00000002\n" + c.third +
                      "\n\"After\"=\"listed only when the one before fits\"\n");
        std::vector<std::string> names, data;
        // The result is 0 even when the list ends early, so the return value does not tell a
        // caller that values were left out.
        ASSERT_EQ(hive.registry.EnumerateValues(kMachine, "K", names, data), 0);
        // When the third value does not fit, only \"A\" and \"B\" are listed. \"After\" would fit
        // by itself but is left out too, because the listing stops and does not skip.
        EXPECT_EQ(names.size(), c.fits ? 4u : 2u) << c.third.substr(0, 20);
        EXPECT_EQ(names.size(), data.size());
        EXPECT_EQ(names.front(), "A");
    }
}

TEST(RegistryEnumerate, ANameGivenTwiceIsListedOnceWhereItFirstStandsWithItsLastData)
{
    // The key has two sections, and they are read as one. The second spells the name as \"a\",
    // which matches \"A\" in any case: the entry keeps its first place and spelling but takes the
    // data \"second\", and \"C\" follows the values of the first section.
    HiveFile hive("REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=\"first\"\n\"B\"=\"b\"\n\n"
                  "[HKEY_LOCAL_MACHINE\\K]\n\"a\"=\"second\"\n\"C\"=\"c\"\n");
    std::vector<std::string> names, data;
    ASSERT_EQ(hive.registry.EnumerateValues(kMachine, "K", names, data), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(data, (std::vector<std::string>{"second", "b", "c"}));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "K", "A"), "second");
}

TEST(RegistryWrite, ReplacesAValueOnItsOwnLineAndKeepsTheRestOfTheFile)
{
    HiveFile hive;
    std::string error;
    ASSERT_TRUE(hive.registry.WriteString(kMachine, kRoots, "/plenweb/CACHE,", "/srv/cache,,1", &error))
        << error;
    // The name keeps the case it was written with; nothing else moves.
    EXPECT_EQ(readFile(hive.path), Replaced(kHive, "\"/PLENWEB/cache,\"=\"/var/cache/plenweb,,1\"",
                                            "\"/PLENWEB/cache,\"=\"/srv/cache,,1\""));
    EXPECT_EQ(hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"), "/srv/cache,,1");
    // The lock file stays behind after the write, and it is the only extra entry.
    EXPECT_EQ(hive.Entries(), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST(RegistryWrite, AddsANewValueAtTheEndOfItsKey)
{
    HiveFile hive;
    ASSERT_TRUE(hive.registry.WriteString(kMachine, kProduct, "CacheClean", "30"));
    // The last value of this key runs over two lines, so the new one has to go after the
    // continuation line. Placed after the line that starts the value, it would break the hex data
    // apart; placed after the blank line, it would no longer stand directly under its key's
    // values.
    EXPECT_EQ(readFile(hive.path), Replaced(kHive, "  4c,69,6e,65,20,74,77,6f,00\n",
                                            "  4c,69,6e,65,20,74,77,6f,00\n\"CacheClean\"=\"30\"\n"));
    std::vector<std::string> names, data;
    hive.registry.EnumerateValues(kMachine, kProduct, names, data);
    EXPECT_EQ(names.back(), "CacheClean");
}

TEST(RegistryWrite, TextsAreEscapedCutAtANulAndLineBreaksKeptAsBytes)
{
    HiveFile hive;
    struct Case {
        std::string text;
        std::string read;
        std::string line;
    };
    // Each case gives the text passed in, the text read back and the exact line expected in the
    // file. The length 12 in the second case counts the NUL (6 + 1 + 5); without it the string
    // would already end at \"before\" and the cut would go untested. A line break cannot stand
    // inside a quoted value on one line, so such a text is stored as hex bytes with a closing NUL.
    const Case cases[] = {
        {"C:\\temp \"quoted\"", "C:\\temp \"quoted\"", "\"Text\"=\"C:\\\\temp \\\"quoted\\\"\""},
        {std::string("before\0after", 12), "before", "\"Text\"=\"before\""},
        {"a\nb", "a\nb", "\"Text\"=hex(1):61,0a,62,00"},
        {"", "", "\"Text\"=\"\""},
        {"caf\xE9", "caf\xE9", "\"Text\"=\"caf\xE9\""}, // 8-bit texts pass unchanged
    };
    // The cases share one hive: the first adds the value and the later ones replace it, which also
    // takes it from the quoted form to hex and back.
    for (const Case& c : cases) {
        ASSERT_TRUE(hive.registry.WriteString(kMachine, kProduct, "Text", c.text));
        EXPECT_EQ(hive.registry.ReadString(kMachine, kProduct, "Text"), c.read);
        // The line breaks on both sides make this match a whole line, so nothing may follow the
        // value on it.
        EXPECT_NE(readFile(hive.path).find("\n" + c.line + "\n"), std::string::npos) << c.line;
    }
    // A long text with a line break wraps its bytes as the registry editor does.
    const std::string longText = std::string(60, 'l') + "\n" + std::string(60, 'm');
    // The text has 60 + 1 + 60 = 121 bytes, 122 with the NUL. At two digits and a comma for each
    // byte that is over 360 characters, so it has to be continued over several lines.
    ASSERT_TRUE(hive.registry.WriteString(kMachine, kProduct, "Text", longText));
    EXPECT_EQ(hive.registry.ReadString(kMachine, kProduct, "Text"), longText);
    for (const std::string& line : testsupport::readLines(hive.path))
        if (line.starts_with("\"Text\"") || line.starts_with("  ")) {
            EXPECT_LE(line.size(), 80u) << line;
        }
}

TEST(RegistryWrite, NothingIsWrittenIntoAMissingKeyOrAHiveItCannotReadWhole)
{
    struct Case {
        std::string hive;
        std::string key;
        std::string error;
    };
    const Case cases[] = {
        {kHive, "SOFTWARE\\Korvana\\PLENWEB\\NewVersion", "does not exist"},
        {kHive, "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion\\Child", "does not exist"},
        {Replaced(kHive, "\"Empty\"=\"\"", "\"Empty\"=unquoted"), kProduct, "line 12"},
        {Replaced(kHive, "REGEDIT4", "Windows Registry Editor Version 5.00"), kProduct, "line 1 "},
        {Replaced(kHive, "[HKEY_LOCAL_MACHINE\\SYSTEM", "[HKEY_LOCAL_MASHINE\\SYSTEM"), kProduct, "line 17"},
    };
    for (const Case& c : cases) {
        HiveFile hive(c.hive);
        std::string error;
        EXPECT_FALSE(hive.registry.WriteString(kMachine, c.key, "PathName", "/elsewhere", &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused write leaves the hive's bytes as they were, yet the lock file is there, so the
        // lock is taken before the write is turned down.
        EXPECT_EQ(readFile(hive.path), c.hive);
        EXPECT_EQ(hive.Entries(), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
    }
    TempDir empty("registry");
    std::string error;
    EXPECT_FALSE(Registry(empty / "none.reg").WriteString(kMachine, kProduct, "PathName", "/x", &error));
    EXPECT_NE(error.find("none.reg"), std::string::npos) << error;
    // Writing does not create a hive where there was none.
    EXPECT_FALSE(std::filesystem::exists(empty / "none.reg"));
    // A value's name must not contain a line break. The temporary HiveFile lives until the end of
    // the whole expression, so its hive is still there during the call.
    EXPECT_FALSE(HiveFile().registry.WriteString(kMachine, kProduct, "Two\nLines", "x"));
}

TEST(RegistryWrite, AKeyThatExistsAsAParentGetsAHeaderBeforeItsFirstChild)
{
    HiveFile hive;
    ASSERT_TRUE(hive.registry.WriteString(kMachine, "software\\korvana\\PLENWEB", "Installed", "yes"));
    // The new header takes its spelling from the child's header, not from the call:
    // \"software\\korvana\" was passed in, and \"SOFTWARE\\Korvana\" is written.
    EXPECT_EQ(readFile(hive.path),
              Replaced(kHive, "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]",
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB]\n\"Installed\"=\"yes\"\n\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion]"));
    EXPECT_EQ(hive.registry.ReadString(kMachine, "SOFTWARE\\Korvana\\PLENWEB", "installed"), "yes");
    EXPECT_EQ(hive.registry.ReadString(kMachine, kProduct, "PathName"), "/opt/plenvia");
    // A root exists without any header at all.
    ASSERT_TRUE(hive.registry.WriteString(RegistryRoot::Users, "", "Root", "value"));
    EXPECT_EQ(hive.registry.ReadString(RegistryRoot::Users, "", "Root"), "value");
    // Only the root's own name stands in the new header, set off by a blank line from what comes
    // before it.
    EXPECT_NE(readFile(hive.path).find("\n\n[HKEY_USERS]\n\"Root\"=\"value\"\n"), std::string::npos);
}

TEST(RegistryWrite, KeepsTheFilesLineEndsPermissionsAndLinks)
{
    std::string crlf;
    // Turns every line end into a carriage return and line feed, so that a write adding bare line
    // feeds would show in the comparison of bytes below.
    for (char c : kHive) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    HiveFile hive(crlf);
    ::chmod(hive.path.c_str(), 0640);
    const std::string link = hive.folder / "link.reg";
    std::filesystem::create_symlink(hive.path, link);
    // The write goes through the link. Renaming a new file over the link's own path would replace
    // the link with a regular file and leave the real hive unchanged.
    ASSERT_TRUE(Registry(link).WriteString(kMachine, kProduct, "PathName", "/usr/local/plenvia"));
    EXPECT_EQ(readFile(hive.path), Replaced(crlf, "\"/opt/plenvia\"", "\"/usr/local/plenvia\""));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(::stat(hive.path.c_str(), &st), 0);
    // The mask drops the file type and keeps the permissions. A hive replaced by a new file would
    // lose 0640 unless the mode were carried over.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The lock file is named after the link's target, not after the link, so writers that reach
    // the hive by either path meet at the same lock.
    EXPECT_EQ(hive.Entries(), (std::set<std::string>{"link.reg", "registry.reg", "registry.reg.lock"}));
}

TEST(RegistryWrite, ConcurrentWritersLoseNothingAndReadersNeverSeeATornHive)
{
    HiveFile hive("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Counters]\n\"Start\"=\"0\"\n\n"
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Last]\n\"Sentinel\"=\"the end\"\n");
    constexpr int kWriters = 4;
    constexpr int kWrites = 40;
    std::atomic<bool> writing{true};
    // The threads only count what goes wrong, and the counts are checked once all of them have
    // ended.
    std::atomic<int> failures{0}, reads{0}, torn{0}, backwards{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            // The highest count seen so far for each writer. It starts at -1, the same number that
            // stands for a value not yet written, so the first reads do not count as steps back.
            std::vector<int> seen(kWriters, -1);
            while (writing) {
                // The sentinel stands last: a hive cut short loses it.
                if (hive.registry.ReadString(kMachine, "SOFTWARE\\Last", "Sentinel") != "the end") ++torn;
                // Reads the file directly, past the registry, so the hive on disk has to be whole
                // at every moment and not just for readers that go through Registry.
                const std::string raw = readFile(hive.path);
                if (!raw.starts_with("REGEDIT4\n") || !raw.ends_with("\n\"Sentinel\"=\"the end\"\n")) ++torn;
                for (int w = 0; w < kWriters; ++w) {
                    const std::string text = hive.registry.ReadString(kMachine, "SOFTWARE\\Counters",
                                                                      "Writer" + std::to_string(w));
                    const int count = text.empty() ? -1 : std::stoi(text);
                    // Each writer counts up from 0, so a reader that has seen 5 and then gets 4,
                    // or no value at all, was given an older hive.
                    if (count < seen[static_cast<std::size_t>(w)]) ++backwards;
                    seen[static_cast<std::size_t>(w)] = count;
                }
                ++reads;
            }
        });
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // The writer's number is captured by value, because the loop changes its variable while
        // the thread is starting. The rest is shared by reference and outlives the threads, which
        // are joined below.
        writers.emplace_back([&, w] {
            // A registry of its own per writer, as separate programs have.
            Registry registry(hive.path);
            for (int i = 0; i < kWrites; ++i)
                if (!registry.WriteString(kMachine, "SOFTWARE\\Counters", "Writer" + std::to_string(w),
                                          std::to_string(i)))
                    ++failures;
        });
    }
    // The order matters: the readers loop until the flag is cleared, so joining them first would
    // never return, and clearing the flag before the writers end would leave the last writes
    // unobserved.
    for (std::thread& t : writers) t.join();
    writing = false;
    for (std::thread& t : readers) t.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    // Without a single finished round of reads, the zero counts above would prove nothing.
    EXPECT_GT(reads, 0);
    std::vector<std::string> names, data;
    ASSERT_EQ(hive.registry.EnumerateValues(kMachine, "SOFTWARE\\Counters", names, data), 0);
    ASSERT_EQ(names.size(), 1u + kWriters); // every writer's value is there: no write was lost
    // Index 0 is \"Start\", which no writer touches. The writers' values may follow in whatever
    // order the threads came first, but each must end at 39, the last of its 40 writes.
    for (std::size_t i = 1; i < data.size(); ++i) EXPECT_EQ(data[i], std::to_string(kWrites - 1));
    EXPECT_EQ(hive.Entries(), (std::set<std::string>{"registry.reg", "registry.reg.lock"}));
}

TEST(RegistryHivePath, ComesFromPlenviaRegistryWithADefault)
{
    // The value is copied at once, since the pointer from getenv may no longer be valid after
    // setenv changes the variable.
    const char* saved = std::getenv(common::kRegistryVariable);
    const std::string previous = saved ? saved : "";
    ::setenv(common::kRegistryVariable, "/srv/plenvia/test.reg", 1);
    EXPECT_EQ(Registry::FromEnvironment().HivePath(), "/srv/plenvia/test.reg");
    ::setenv(common::kRegistryVariable, "", 1);
    // An empty variable counts as an unset one and gives the default path.
    EXPECT_EQ(Registry::FromEnvironment().HivePath(), "/etc/plenvia/registry.reg");
    ::unsetenv(common::kRegistryVariable);
    EXPECT_EQ(Registry::FromEnvironment().HivePath(), "/etc/plenvia/registry.reg");
    // Nothing is needed when the variable was not set before, as it has just been removed.
    if (saved) ::setenv(common::kRegistryVariable, previous.c_str(), 1);
}

TEST(RegistrySample, TheShippedHiveIsInTheFormAndCanBeWritten)
{
    // Works on a copy of the sample in a temporary folder, so the write below does not change the
    // sample itself.
    HiveFile hive(readFile(testsupport::sourcePath("samples/registry/registry.reg")));
    EXPECT_EQ(hive.registry.ReadString(kMachine, kProduct, "PathName"), "/opt/plenvia");
    EXPECT_EQ(hive.registry.ReadString(kMachine, kRoots, "/PLENWEB/cache,"), "/var/cache/plenweb,,1");
    EXPECT_EQ(hive.registry.ReadNumber(kMachine, "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters",
                                       "MajorVersion"),
              2);
    std::string error;
    // A write is refused when some line of the hive cannot be read, so its success also shows that
    // the sample is well formed throughout.
    EXPECT_TRUE(hive.registry.WriteString(kMachine, kProduct, "CacheClean", "45", &error)) << error;
}
