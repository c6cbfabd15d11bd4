// Reading the map server's settings.

#include "service/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/IniFile.h"
#include "common/Registry.h"

namespace service {

namespace {

constexpr const char* kVirtualRoots = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters\\Virtual Roots";
constexpr const char* kCacheRoot = "/PLENWEB/cache,";
constexpr const char* kProductKey = "SOFTWARE\\Korvana\\PLENWEB\\CurrentVersion";
constexpr const char* kCacheClean = "CacheClean";
constexpr const char* kLogging = "Logging";
constexpr int kDefaultLogging = kLogErrors;
constexpr int kMostLogging = kLogVerbose;

} // namespace

// Reads the digits after leading blanks and ignores what follows: "  15 min" gives 15. Text
// without a digit there, such as "" or "-5", returns false and leaves *value alone.
bool LeadingNumber(const std::string& text, long long* value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    long long number = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Tested before the multiplication, so the number never exceeds 1000000000009.
        if (number > 100000000000LL) break; // far beyond any interval; keeps the sum finite
        number = number * 10 + (text[i] - '0');
    }
    *value = number;
    return true;
}

std::unique_ptr<RegistrySettings> RegistrySettings::fromEnvironment()
{
    return std::make_unique<RegistrySettings>(common::Registry::FromEnvironment().HivePath());
}

// Builds the registry from the hive's path on each call, which lets the housekeeping loop notice a
// change without a restart.
ServiceSettings RegistrySettings::read()
{
    const common::Registry registry(hivePath_);
    const auto root = common::RegistryRoot::LocalMachine;
    ServiceSettings settings;

    const std::string virtualRoot = registry.ReadString(root, kVirtualRoots, kCacheRoot);
    // The folder is what stands before the first comma: "/srv/cache,,5" gives "/srv/cache".
    // Without a comma the whole value is taken.
    settings.cacheDirectory = std::string(common::TrimBlanks(virtualRoot.substr(0, virtualRoot.find(','))));

    long long number = 0;
    // Zero or text without a number leaves the setting at its default. Large values are cut to
    // 16666666 minutes, which keeps the seconds below 1000000000.
    if (LeadingNumber(registry.ReadString(root, kProductKey, kCacheClean), &number) && number > 0)
        settings.cleanupMinutes = static_cast<int>(std::min<long long>(number, 1000000000LL / 60));

    const std::string logging = registry.ReadString(root, kProductKey, kLogging);
    settings.loggingLevel = kDefaultLogging;
    // A missing value and one above the highest level both give the default level, while text that
    // does not start with a number, such as "abc", gives 0.
    if (!logging.empty()) {
        if (!LeadingNumber(logging, &number))
            settings.loggingLevel = 0;
        else if (number <= kMostLogging)
            settings.loggingLevel = static_cast<int>(number);
    }
    return settings;
}

// The overrides are laid over every fresh read, so a change in the hive never displaces them,
// while settings without an override still follow it.
ServiceSettings OverriddenSettings::read()
{
    ServiceSettings settings = source_->read();
    if (overrides_.cacheDirectory) settings.cacheDirectory = *overrides_.cacheDirectory;
    if (overrides_.cleanupMinutes) settings.cleanupMinutes = *overrides_.cleanupMinutes;
    if (overrides_.loggingLevel) settings.loggingLevel = *overrides_.loggingLevel;
    return settings;
}

std::string OverriddenSettings::describe() const
{
    return source_->describe() + (overrides_.any() ? ", with the command line's overrides" : "");
}

} // namespace service
