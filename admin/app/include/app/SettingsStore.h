// The per-user settings of the administrator (application "plxadmin"): text
// values by section and key. The window keeps them in QSettings; tests and
// the console keep them in memory.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace app {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The stored text, or fallback when the key has none.
    virtual std::string value(std::string_view section, std::string_view key,
                              std::string_view fallback = {}) const = 0;
    virtual void setValue(std::string_view section, std::string_view key, std::string_view text) = 0;
};

class MemorySettingsStore : public SettingsStore {
public:
    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const override;
    void setValue(std::string_view section, std::string_view key, std::string_view text) override;

    // Every stored value by (section, key).
    const std::map<std::pair<std::string, std::string>, std::string>& values() const { return values_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

} // namespace app
