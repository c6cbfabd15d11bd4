// The installation report's lines.
#include "settings/InstallationReport.h"

#include "PathText.h"

#include "settings/Texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace settings {

namespace {

using common::RegistryRoot;
constexpr RegistryRoot kMachine = RegistryRoot::LocalMachine;

constexpr std::string_view kPerlKey = "SOFTWARE\\Microsoft\\Resource Kit\\PERL5";
constexpr std::string_view kInetsrvKey = "SOFTWARE\\Microsoft\\Inetsrv\\CurrentVersion";
constexpr std::string_view kMimeMapKey = "SYSTEM\\CurrentControlSet\\Services\\InetInfo\\Parameters\\MimeMap";
constexpr std::string_view kW3svcKey = "SYSTEM\\CurrentControlSet\\Services\\W3SVC";
constexpr std::string_view kW3svcParametersKey = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters";
constexpr std::string_view kScriptMapKey =
    "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Script Map";

constexpr std::string_view kCgmNotFound = "  * Warning -- CGM Mime Type not found.";
constexpr std::string_view kCgmMayBeIncorrect = "  * Warning -- CGM Mime Type may be incorrect.";
constexpr std::string_view kNoPerl = "  * Warning -- Web server not configured to support PERL scripts.";
constexpr std::string_view kNoIdc = "  * Warning -- Web server not configured to support IDC scripts.";

// The virtual roots the map server needs, as lower-case value names, and the
// warning when one is missing.
struct RequiredRoot {
    std::string_view name;
    std::string_view warning;
};
constexpr RequiredRoot kRequiredRoots[] = {
    {"/plenweb/scripts,", "  * Warning -- Web server not configured to recognize Plenvia Web Map Scripts."},
    {"/plenweb/cache,", "  * Warning -- Web server not configured to recognize Plenvia Web Map Cache."},
    {"/plenweb/html,", "  * Warning -- Web server not configured to recognize Plenvia Web Map HTML Help."},
};

// Folds only A to Z, independent of the locale; other bytes pass through unchanged.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Version(const common::Registry& registry, std::string_view key)
{
    return versionText(registry.ReadNumber(kMachine, key, "MajorVersion"),
                       registry.ReadNumber(kMachine, key, "MinorVersion"));
}

} // namespace

std::string versionText(std::int32_t major, std::int32_t minor)
{
    // The minor number counts in tenths, so 4 and 10 give 5. Single precision matters for the
    // text: to_chars writes the shortest digits that restore a float, and the same value widened
    // to double could need many more.
    const float version = static_cast<float>(major) + static_cast<float>(minor) / 10.0f;
    if (!(version > 0)) return "N/A";
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, version).ptr;
    return " " + std::string(digits, end);
}

CgmMimeCheck checkCgmMime(const std::vector<std::string>& mimeNames)
{
    // No early exit, because a later matching name overrides an earlier one. The exact name also
    // passes the prefix test, so its own test has to come second: "IMAGE/CGM,cgm,,;" is first set
    // to Found, then to MayBeIncorrect. Names of other types leave the state as it was.
    CgmMimeCheck state = CgmMimeCheck::NotFound;
    for (const std::string& name : mimeNames) {
        const std::string lower = LowerAscii(name);
        if (lower.compare(0, 10, "image/cgm,") == 0) state = CgmMimeCheck::Found;
        if (lower == "image/cgm,cgm,,;") state = CgmMimeCheck::MayBeIncorrect;
    }
    return state;
}

int loggingIndexFor(std::string_view stored)
{
    if (stored.empty()) return -1;
    // The list takes the number as a whole index, rounded to the nearest
    // (half to even).
    const double index = std::nearbyint(detail::leadingNumber(stored));
    // The range is checked while the value is still a double, since casting one too large for an
    // int is undefined. With the default rounding 2.5 becomes 2 and is accepted, while 5.5 becomes
    // 6 and gives -1.
    if (index < 0 || index >= static_cast<double>(kLoggingEntries.size())) return -1;
    return static_cast<int>(index);
}

std::string loggingEntry(int index)
{
    if (index < 0 || index >= static_cast<int>(kLoggingEntries.size())) return {};
    return std::string(kLoggingEntries[static_cast<std::size_t>(index)]);
}

// Builds the report top to bottom, so the order of the add calls is the order of the lines. The
// three enumerations share names and data, so the checks on one section must run before the next
// enumeration.
std::vector<std::string> installationReport(const common::Registry& registry, std::string_view loggingText)
{
    auto product = [&](std::string_view name) { return registry.ReadString(kMachine, kProductKey, name); };
    std::vector<std::string> lines;
    // The default value lets the same helper add a blank line or a warning that has nothing after
    // its label.
    auto add = [&](std::string_view label, const std::string& value = {}) {
        lines.push_back(std::string(label) + value);
    };

    add("Plenvia Web Map -- Product Information:");
    add("  Description:  ", product("Description"));
    add("  Version:  ", product("Version"));
    add("  Product No.:  ", product("IDNumber"));
    add("  Release Date:  ", product("RelDate"));
    add("");
    add("Plenvia Web Map Settings:");
    add("  Install Path:  ", product(kPathNameValue));
    // The root's data is printed as stored, so whatever follows its first comma shows too.
    add("  Cache Directory:  ", registry.ReadString(kMachine, kVirtualRootsKey, kCacheRootValue));
    add("  Cache Clean Interval:  ", product(kCacheCleanValue));
    // The level arrives from the caller as list text and is not read here: for a stored "2",
    // plxdiag passes "2 - errors, warnings".
    add("  Logging Options:  ", std::string(loggingText));
    add("");
    add("PERL Interpreter:");
    add("  Path:  ", registry.ReadString(kMachine, kPerlKey, "BIN"));
    add("  HTML Documents:  ", registry.ReadString(kMachine, kPerlKey, "HTML-DOCS"));
    add("  PERL Library:  ", registry.ReadString(kMachine, kPerlKey, "PRIVLIB"));
    add("");
    add("Internet Information Server:");
    add("  Description:  ", registry.ReadString(kMachine, kInetsrvKey, "Description"));
    add("  Version:  ", Version(registry, kInetsrvKey));
    add("");

    add("IIS Registered MIME Types:");
    std::vector<std::string> names, data;
    registry.EnumerateValues(kMachine, kMimeMapKey, names, data);
    for (const std::string& name : names) add("  ", name);
    add("");
    // Found adds no line; the blank line after the switch closes the section in all three cases.
    switch (checkCgmMime(names)) {
    case CgmMimeCheck::NotFound:
        add(kCgmNotFound);
        break;
    case CgmMimeCheck::MayBeIncorrect:
        add(kCgmMayBeIncorrect);
        break;
    case CgmMimeCheck::Found:
        break;
    }
    add("");

    add("IIS WWW Services:");
    add("  Description:  ", registry.ReadString(kMachine, kW3svcKey, "DisplayName"));
    // The version numbers are read from the Parameters subkey, the description above from the
    // service's own key.
    add("  Version:  ", Version(registry, kW3svcParametersKey));
    add("");

    add("IIS WWW Script Map:");
    registry.EnumerateValues(kMachine, kScriptMapKey, names, data);
    // Name and data are paired by index, which needs data to hold an entry for each name.
    for (std::size_t i = 0; i < names.size(); ++i) add("  ", names[i] + " -- " + data[i]);
    add("");
    // Script extensions compare exactly: ".PL" is not ".pl".
    if (std::find(names.begin(), names.end(), ".pl") == names.end()) add(kNoPerl);
    if (std::find(names.begin(), names.end(), ".idc") == names.end()) add(kNoIdc);
    add("");

    add("IIS Virtual Roots:");
    registry.EnumerateValues(kMachine, kVirtualRootsKey, names, data);
    for (std::size_t i = 0; i < names.size(); ++i) add("  ", names[i] + " -- " + data[i]);
    add("");
    for (const RequiredRoot& root : kRequiredRoots) {
        // Only the registry's name is folded, so the entries of kRequiredRoots must stay lower
        // case to match. The whole name has to agree, its closing comma included:
        // "/PLENWEB/Cache," satisfies the cache entry, "/plenweb/cache" does not.
        const bool present = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return LowerAscii(name) == root.name;
        });
        if (!present) add(root.warning);
    }
    add("");
    return lines;
}

std::string reportText(const std::vector<std::string>& lines)
{
    std::string text;
    // The last line gets its line feed too, and an empty list gives an empty text.
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

} // namespace settings
