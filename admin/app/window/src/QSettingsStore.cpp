// The settings in QSettings.

#include "app/view/QSettingsStore.h"

#include "app/Texts.h"
#include "qtui/Text.h"

namespace app::view {

namespace {

// Reads and writes settings as local 8-bit text in the user's native QSettings store, under
// "section/key" names. Reading and writing build the name through the same function, so they meet
// at the same entry.
QString KeyOf(std::string_view section, std::string_view key)
{
    return qtui::FromLocalBytes(section) + QLatin1Char('/') + qtui::FromLocalBytes(key);
}

} // namespace

QSettingsStore::QSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kSettingsApplication),
                QString::fromLatin1(kSettingsApplication))
{}

std::string QSettingsStore::value(std::string_view section, std::string_view key,
                                  std::string_view fallback) const
{
    const QVariant value = settings_.value(KeyOf(section, key));
    // Only an absent key yields the fallback; a stored empty text is returned as empty.
    if (!value.isValid()) return std::string(fallback);
    return qtui::ToLocalBytes(value.toString());
}

void QSettingsStore::setValue(std::string_view section, std::string_view key, std::string_view text)
{
    settings_.setValue(KeyOf(section, key), qtui::FromLocalBytes(text));
    // Written out at once rather than at some later turn of the event loop.
    settings_.sync();
}

} // namespace app::view
