// The settings kept in memory.

#include "app/SettingsStore.h"

namespace app {

// Keeps settings as texts under a pair of section and key. Setting a pair again replaces its text;
// reading an absent pair gives the caller's fallback, while a stored empty text comes back empty.
std::string MemorySettingsStore::value(std::string_view section, std::string_view key,
                                       std::string_view fallback) const
{
    const auto found = values_.find({std::string(section), std::string(key)});
    return found == values_.end() ? std::string(fallback) : found->second;
}

void MemorySettingsStore::setValue(std::string_view section, std::string_view key, std::string_view text)
{
    values_[{std::string(section), std::string(key)}] = std::string(text);
}

} // namespace app
