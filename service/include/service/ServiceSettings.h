// The three settings the administrator edits for the map server: the cache
// folder, the cleanup interval and the logging level. The service reads them
// again while it runs, so a change made in the administrator takes effect
// without a restart.
#pragma once

#include <memory>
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

// Settings fixed at start (the command line's overrides, tests).
class FixedSettings : public SettingsSource {
public:
    explicit FixedSettings(ServiceSettings settings) : settings_(std::move(settings)) {}
    ServiceSettings read() override { return settings_; }
    std::string describe() const override { return "command line"; }

private:
    ServiceSettings settings_;
};

// The leading whole number of a setting's text, as the administrator reads
// it ("15min" is 15; a text without a leading digit is none).
bool LeadingNumber(const std::string& text, long long* value);

} // namespace service
