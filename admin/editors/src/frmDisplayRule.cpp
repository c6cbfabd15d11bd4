// The display rule editor.

#include "editors/frmDisplayRule.h"

#include "common/Paths.h"
#include "editors/Texts.h"
#include "editors/frmDataSource.h"

#include <algorithm>

namespace editors {

namespace {

constexpr int kListMaximum[4] = {255, 255, 31, 7};

bool EndsWithFmp(const std::string& text)
{
    if (text.size() < 4) return false;
    std::string tail = text.substr(text.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return tail == ".FMP";
}

} // namespace

int frmDisplayRule::listMaximum(RuleList list)
{
    return kListMaximum[static_cast<int>(list)];
}

std::vector<std::string> frmDisplayRule::listEntries(RuleList list)
{
    std::vector<std::string> entries{kDefaultEntry};
    for (int i = 0; i <= listMaximum(list); ++i) entries.push_back(std::to_string(i));
    return entries;
}

void frmDisplayRule::setColorMap(const std::string& text)
{
    colorMap_ = text;
    refreshEnabling();
}

void frmDisplayRule::setFontMap(const std::string& text)
{
    fontMap_ = text;
    refreshEnabling();
}

void frmDisplayRule::setFontName(const std::string& text)
{
    fontName_ = text;
    refreshEnabling();
}

void frmDisplayRule::setCharSize(const std::string& text)
{
    charSize_ = text;
    refreshEnabling();
}

void frmDisplayRule::setFontChar(const std::string& text)
{
    fontChar_ = text;
    refreshEnabling();
}

bool frmDisplayRule::chooseListEntry(RuleList list, const std::string& entry)
{
    bool offered = entry == kDefaultEntry;
    if (!offered && !entry.empty() && entry.size() <= 3 &&
        std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The list's own texts: no leading zeros ("0" itself aside).
        offered = (entry.size() == 1 || entry.front() != '0') && std::stoi(entry) <= listMaximum(list);
    }
    if (!offered) return false;
    lists_[static_cast<int>(list)] = entry;
    refreshEnabling();
    return true;
}

FileDialogSetup frmDisplayRule::colorMapDialog() const
{
    FileDialogSetup setup{"Locate Color Map", "DGN Files (*.dgn);;All Files (*)", "dgn", "", "", true};
    // The folder of the seed file of the data source in the highest slot.
    if (const frmDataSource* source = host_.dataSourceInSlot(host_.slotCount(Kind::DataSource)))
        setup.initialDirectory = common::NativePath(common::DirectoryOf(source->seedFile()));
    if (!common::IsNetworkPath(colorMap_)) setup.fileName = common::NativePath(colorMap_);
    return setup;
}

FileDialogSetup frmDisplayRule::fontMapDialog() const
{
    FileDialogSetup setup{
        "Locate Resource File", "Font Resource File (*.rsc);;Font Resource Map (*.fmp)", "rsc", "", "", true};
    if (!common::IsNetworkPath(fontMap_)) setup.fileName = common::NativePath(fontMap_);
    return setup;
}

void frmDisplayRule::fontMapDoubleClicked()
{
    if (fontMap_.size() >= 6 && EndsWithFmp(fontMap_) && common::FileExists(fontMap_))
        host_.openInTextEditor(common::NativePath(fontMap_));
}

void frmDisplayRule::makeDefault()
{
    default_ = true;
    setName(kDefaultRuleName);
    markCommitted();
    cancelEnabled_ = false;
}

bool frmDisplayRule::okRuleHolds() const
{
    if (name().empty()) return false;
    if (!colorMap_.empty() || !fontMap_.empty() || !fontName_.empty() || !charSize_.empty() ||
        !fontChar_.empty())
        return true;
    return std::any_of(std::begin(lists_), std::end(lists_),
                       [](const std::string& c) { return c != kDefaultEntry; });
}

void frmDisplayRule::resetFields()
{
    default_ = false;
    colorMap_.clear();
    fontMap_.clear();
    fontName_.clear();
    charSize_.clear();
    fontChar_.clear();
    for (std::string& choice : lists_) choice = kDefaultEntry;
}

bool frmDisplayRule::checkValues()
{
    common::UserInterface& ui = host_.ui();
    const struct {
        const std::string& path;
        const char* control;
    } files[] = {{colorMap_, "txtColorMap"}, {fontMap_, "txtFontMap"}};
    for (const auto& file : files) {
        if (!file.path.empty() && !common::FileExists(file.path)) {
            ui.showMessage(std::string(kFileOpening) + file.path + kDoesNotExistClosing, kTitleError,
                           common::MessageIcon::Exclamation);
            requestFocus(file.control);
            return false;
        }
    }
    return true;
}

void frmDisplayRule::rememberState()
{
    accepted_.isDefault = default_;
    accepted_.colorMap = colorMap_;
    accepted_.fontMap = fontMap_;
    accepted_.fontName = fontName_;
    accepted_.charSize = charSize_;
    accepted_.fontChar = fontChar_;
    for (int i = 0; i < 4; ++i) accepted_.lists[i] = lists_[i];
}

void frmDisplayRule::restoreRemembered()
{
    default_ = accepted_.isDefault;
    colorMap_ = accepted_.colorMap;
    fontMap_ = accepted_.fontMap;
    fontName_ = accepted_.fontName;
    charSize_ = accepted_.charSize;
    fontChar_ = accepted_.fontChar;
    for (int i = 0; i < 4; ++i) lists_[i] = accepted_.lists[i];
}

} // namespace editors
