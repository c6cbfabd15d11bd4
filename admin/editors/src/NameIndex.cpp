// The shared, sorted name index of one kind.

#include "editors/NameIndex.h"

#include <algorithm>

namespace editors {

namespace {

// Defines the order in which names are listed, blind to ASCII case, and builds choice lists in
// that order. ChoiceList::entries() merges an optional fixed entry into the sorted names in one
// pass and leaves the index itself unchanged.
char Folded(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool ListOrderLess(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned bytes put characters above 127 behind the letters, whether or not char is
        // signed.
        const auto fa = static_cast<unsigned char>(Folded(a[i]));
        const auto fb = static_cast<unsigned char>(Folded(b[i]));
        if (fa != fb) return fa < fb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Names that differ only in case still need a definite order: "Road" comes before "road", and
    // only identical names count as equal.
    return a < b;
}

bool NameIndex::insert(std::string_view name)
{
    return names_.emplace(name).second;
}

bool NameIndex::erase(std::string_view name)
{
    const auto at = names_.find(name);
    if (at == names_.end()) return false;
    names_.erase(at);
    return true;
}

std::vector<std::string> ChoiceList::entries() const
{
    std::vector<std::string> entries;
    entries.reserve(size());
    bool fixedPlaced = fixed_ == nullptr;
    for (const std::string& name : index_->sorted()) {
        if (!fixedPlaced && ListOrderLess(fixed_, name)) {
            entries.emplace_back(fixed_);
            fixedPlaced = true;
        }
        entries.push_back(name);
    }
    // Reached when no name sorts after the fixed entry, as with an empty index.
    if (!fixedPlaced) entries.emplace_back(fixed_);
    return entries;
}

bool ChoiceList::contains(std::string_view text) const
{
    return (fixed_ != nullptr && text == fixed_) || index_->contains(text);
}

} // namespace editors
