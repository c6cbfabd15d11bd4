// Catalogue entries and the TALVEN catalogue from feature.dta files.

#include "editors/FeatureCatalogue.h"

#include "common/IniFile.h"
#include "common/Numbers.h"
#include "common/Paths.h"
#include "common/SplitList.h"
#include "editors/NameIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace editors {

namespace {

// Builds and takes apart catalogue entries, each made of a feature name, a run of blanks and an
// identifier in parentheses. The run is what tells such an entry from other text, so builders and
// parsers share this constant. ReadTalvenCatalogue() gathers entries from the folders of a
// configured search path and returns them in list order; without a readable configuration it
// returns an empty catalogue.
const std::string kBlankRun(kBlankRunLength, ' ');

} // namespace

std::string OxaCatalogueEntry(std::string_view featureName, std::string_view category,
                              std::string_view mslink)
{
    // Name " Road ", category "3" and mslink "12" give "Road", the blank run and "(3/12)".
    return std::string(common::TrimBlanks(featureName)) + kBlankRun + "(" + std::string(category) + "/" +
           std::string(mslink) + ")";
}

std::string TalvenCatalogueEntry(std::string_view featureName, long featureNumber)
{
    return std::string(featureName) + kBlankRun + " (" + std::to_string(featureNumber) + ")";
}

bool HasBlankRun(std::string_view entry)
{
    return entry.find(kBlankRun) != std::string_view::npos;
}

std::string EntryIdentifier(std::string_view entry)
{
    const std::size_t run = entry.find(kBlankRun);
    if (run == std::string_view::npos) return {};
    const std::string_view behind = entry.substr(run + kBlankRunLength);
    // The parenthesis is searched for, not expected right behind the run, because a Talven entry
    // has one more blank there. "Road", the run and " (12)" give "12".
    const std::size_t open = behind.find('(');
    const std::size_t close = behind.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return std::string(behind.substr(open + 1, close - open - 1));
}

bool IsExtendedFeature(std::string_view entry)
{
    // An empty entry passes too, since no character breaks the rule. "12::3" passes and "Road"
    // does not.
    return std::all_of(entry.begin(), entry.end(), [](char c) { return (c >= '0' && c <= '9') || c == ':'; });
}

Catalogue ReadTalvenCatalogue(const std::string& configurationFile)
{
    Catalogue catalogue;
    const std::optional<common::IniFile> ini = common::IniFile::Load(common::NativePath(configurationFile));
    if (!ini) return catalogue;
    std::string searchPath = ini->Value("Field View", "SearchPath").value_or("");
    if (searchPath.size() > 255) searchPath.resize(255);
    // An empty folder would turn into a lone backslash below, so a closing ';' is taken off before
    // the split.
    if (!searchPath.empty() && searchPath.back() == ';') searchPath.pop_back();
    for (std::string folder : common::SplitList(searchPath, ';')) {
        if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
        std::ifstream in(common::NativePath(folder + "rules\\feature.dta"), std::ios::binary);
        // A folder without the file is passed over, and the rest of the path still counts.
        if (!in) continue;
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        bool heading = true; // the first line is never an entry
        common::ForEachLine(text, [&](std::string_view line) {
            if (std::exchange(heading, false)) return;
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos) return;
            // As a 32-bit integer: rounded half to even, as the system converts.
            const double value = std::nearbyint(common::ReadNumber(line.substr(0, equals)));
            // The first test is written so that NaN fails it as well, and the cast below sees only
            // 1 to INT32_MAX. With the rounding above, 0.5 becomes 0 and is dropped, while 1.5 and
            // 2.5 both become 2.
            if (!(value >= 1) || value > INT32_MAX) return;
            catalogue.entries.push_back(
                TalvenCatalogueEntry(line.substr(equals + 1), static_cast<long>(value)));
        });
    }
    // Sorting waits until the folders have been read, so their entries mix. The same entry from
    // two folders appears twice.
    std::stable_sort(catalogue.entries.begin(), catalogue.entries.end(),
                     [](const std::string& a, const std::string& b) { return ListOrderLess(a, b); });
    return catalogue;
}

} // namespace editors
