// The feature catalogue of a data source as the feature set and extended
// properties editors list it, and the forms of their list entries:
//
//   OXA catalogue entry     "Main Road" + 100 blanks + "(1/1001)"  (category/mslink)
//   TALVEN catalogue entry  "Hydrant" + 100 blanks + " (101)"      (feature number)
//   extended feature        "12:3:::::7"                           (digits and ':' only)
//
// The run of 100 blanks keeps the identifier beyond the visible width of a
// list; whatever reads an identifier looks behind the first such run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace editors {

inline constexpr std::size_t kBlankRunLength = 100;

// A catalogue's entries in list order.
struct Catalogue {
    std::vector<std::string> entries;
    bool operator==(const Catalogue&) const = default;
};

std::string OxaCatalogueEntry(std::string_view featureName, std::string_view category,
                              std::string_view mslink);
std::string TalvenCatalogueEntry(std::string_view featureName, long featureNumber);

// Whether an entry holds the run of 100 blanks (only catalogue entries do).
bool HasBlankRun(std::string_view entry);
// The text inside the parentheses behind the blank run ("1/1001", "101");
// empty for an entry without the run.
std::string EntryIdentifier(std::string_view entry);
// Digits and ':' only: an extended feature (or a bare feature number).
bool IsExtendedFeature(std::string_view entry);

// The TALVEN catalogue of a configuration file: its "[Field View]"
// SearchPath names folders (separated by ';'); each folder's
// rules/feature.dta lists "number=name" lines after a first line that is
// never an entry; numbers below 1 and lines without '=' are skipped. A
// missing feature.dta contributes nothing. Sorted into list order.
Catalogue ReadTalvenCatalogue(const std::string& configurationFile);

} // namespace editors
