// The three settings the administrator edits for the map server: the cache
// folder, the cleanup interval and the logging level. The service reads them
// again while it runs, so a change made in the administrator takes effect
// without a restart.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace service {

struct ServiceSettings {
    std::string cacheDirectory; // empty: not set, nothing can be cached
    int cleanupMinutes = 0;     // 0: not set, entries are never removed
    int loggingLevel = 1;       // 0 nothing, 1 errors and one line per request ... 5 verbose

    bool operator==(const ServiceSettings&) const = default;
};

// Logging levels, as the administrator lists them.
inline constexpr int kLogErrors = 1;   // errors and one line per request
inline constexpr int kLogWarnings = 2; // and warnings (a generator's messages)
inline constexpr int kLogTrace = 3;    // and settings reloads, cleanups
inline constexpr int kLogProcess = 4;  // and each generator run's argument vector
inline constexpr int kLogVerbose = 5;  // and each generator run's output

// Where the settings come from; read() is called again whenever the service
// checks for changes, and must be cheap and thread-safe.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual ServiceSettings read() = 0;
    // For the log: where the settings are read ("registry /etc/plenvia/registry.reg").
    virtual std::string describe() const = 0;
};

// Settings fixed at start (tests).
class FixedSettings : public SettingsSource {
public:
    explicit FixedSettings(ServiceSettings settings) : settings_(std::move(settings)) {}
    ServiceSettings read() override { return settings_; }
    std::string describe() const override { return "fixed"; }

private:
    ServiceSettings settings_;
};

// The settings the administrator keeps in the registry hive
// ($PLENVIA_REGISTRY, else /etc/plenvia/registry.reg), under
// HKEY_LOCAL_MACHINE:
//  - the cache folder: the data of "/PLENWEB/cache," in
//    "SYSTEM\CurrentControlSet\Services\W3SVC\Parameters\Virtual Roots", up
//    to its first comma (the rest is the web server's, as the administrator
//    keeps it);
//  - "CacheClean" in "SOFTWARE\Korvana\PLENWEB\CurrentVersion": its leading
//    whole number of minutes; missing, 0 or not a number: no cleanup;
//  - "Logging", same key: its leading digit 0 to 5; a text that does not
//    start with a number is 0 (as the administrator shows it); missing or
//    out of range: 1.
// The hive is read anew at every read().
class RegistrySettings : public SettingsSource {
public:
    explicit RegistrySettings(std::string hivePath) : hivePath_(std::move(hivePath)) {}
    static std::unique_ptr<RegistrySettings> fromEnvironment();
    ServiceSettings read() override;
    std::string describe() const override { return "registry " + hivePath_; }

private:
    std::string hivePath_;
};

// Another source with some settings given on the command line instead.
struct SettingsOverrides {
    std::optional<std::string> cacheDirectory;
    std::optional<int> cleanupMinutes;
    std::optional<int> loggingLevel;
    bool any() const { return cacheDirectory || cleanupMinutes || loggingLevel; }
};

class OverriddenSettings : public SettingsSource {
public:
    OverriddenSettings(std::unique_ptr<SettingsSource> source, SettingsOverrides overrides)
        : source_(std::move(source)), overrides_(std::move(overrides))
    {}
    ServiceSettings read() override;
    std::string describe() const override;

private:
    std::unique_ptr<SettingsSource> source_;
    SettingsOverrides overrides_;
};

// The leading whole number of a setting's text, as the administrator reads
// it ("15min" is 15; a text without a leading digit is none).
bool LeadingNumber(const std::string& text, long long* value);

} // namespace service
