// The names of one kind's live, committed definitions in the order every
// choice list shows them: alphabetical without regard to case. One index per
// kind is shared by all the editors that offer those names, so that a
// thousand display sets listing a thousand feature views hold a thousand
// names, not a million.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace editors {

// The order of choice lists: ASCII letters compared without regard to case
// (folded to lower case, so '_' sorts before letters as in the system's
// lists), then, for names equal but for case, by their bytes.
bool ListOrderLess(std::string_view a, std::string_view b);

struct ListOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return ListOrderLess(a, b); }
};

class NameIndex {
public:
    using Names = std::set<std::string, ListOrder>;

    // False when the name is listed already (a name is never listed twice).
    bool insert(std::string_view name);
    bool erase(std::string_view name);
    bool contains(std::string_view name) const { return names_.find(name) != names_.end(); }
    void clear() { names_.clear(); }

    // The names in list order.
    const Names& sorted() const { return names_; }
    std::vector<std::string> names() const { return {names_.begin(), names_.end()}; }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }

private:
    Names names_;
};

// A choice list as an editor shows it: the shared index plus the editor's
// fixed entry ("(none)", "SESSION_MARKERS"), if any, in list order.
class ChoiceList {
public:
    ChoiceList(const NameIndex& index, const char* fixedEntry = nullptr) : index_(&index), fixed_(fixedEntry)
    {}

    // The entries in list order (built on demand, for a view that shows them).
    std::vector<std::string> entries() const;
    // Whether the list offers exactly this text, case included.
    bool contains(std::string_view text) const;
    std::size_t size() const { return index_->size() + (fixed_ ? 1 : 0); }

private:
    const NameIndex* index_;
    const char* fixed_;
};

} // namespace editors
