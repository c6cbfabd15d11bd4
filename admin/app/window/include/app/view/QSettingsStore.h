// The per-user settings in QSettings: application "plxadmin", one group
// per section ("FileList", "Form"). Values are the system's bytes (paths).
#pragma once

#include "app/SettingsStore.h"

#include <QSettings>

namespace app::view {

class QSettingsStore : public SettingsStore {
public:
    // The user's store of the application (on Linux
    // $XDG_CONFIG_HOME/plxadmin/plxadmin.conf).
    QSettingsStore();

    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const override;
    // Written to the store at once.
    void setValue(std::string_view section, std::string_view key, std::string_view text) override;

    QSettings& settings() { return settings_; }

private:
    mutable QSettings settings_;
};

} // namespace app::view
