// The display rule editor: how the features of a view are drawn (colour map,
// font resource and font, colour, fill colour, weight, style, character
// size, font character).
#pragma once

#include "editors/DefinitionEditor.h"
#include "editors/FileDialogSetup.h"

#include <string>
#include <vector>

namespace editors {

inline constexpr const char* kDefaultEntry = "(default)";

// The four drop-down lists of the rule.
enum class RuleList { Color, Fill, Weight, Style };

class frmDisplayRule : public DefinitionEditor {
public:
    frmDisplayRule(EditorHost& host, int slot) : DefinitionEditor(host, Kind::DisplayRule, slot) {}

    // The entries a list offers: "(default)", then "0" to 255, 31 or 7.
    static std::vector<std::string> listEntries(RuleList list);
    // The highest number a list offers.
    static int listMaximum(RuleList list);

    const std::string& colorMap() const { return colorMap_; }
    const std::string& fontMap() const { return fontMap_; }
    const std::string& fontName() const { return fontName_; }
    const std::string& charSize() const { return charSize_; }
    const std::string& fontChar() const { return fontChar_; }
    // The list's chosen entry: "(default)" or its number.
    const std::string& listChoice(RuleList list) const { return lists_[static_cast<int>(list)]; }
    bool isDefault() const { return default_; }

    void setColorMap(const std::string& text);
    void setFontMap(const std::string& text);
    void setFontName(const std::string& text);
    void setCharSize(const std::string& text);
    void setFontChar(const std::string& text);
    // Chooses an entry the list offers; false (nothing changes) for any other text.
    bool chooseListEntry(RuleList list, const std::string& entry);

    // txtFontName and its label are enabled only while a font resource is named.
    bool fontNameEnabled() const { return !fontMap_.empty(); }

    // The "..." buttons: the dialogs and the chosen paths.
    FileDialogSetup colorMapDialog() const;
    FileDialogSetup fontMapDialog() const;
    void colorMapChosen(const std::string& path) { setColorMap(path); }
    void fontMapChosen(const std::string& path) { setFontMap(path); }
    // Double-click in the font resource field: a font map (".fmp") opens in
    // the text editor.
    void fontMapDoubleClicked();

    // New's default rule: named DEFAULT, committed at once, Cancel disabled
    // until its first OK.
    void makeDefault();

    bool okRuleHolds() const override;

protected:
    void resetFields() override;
    bool checkValues() override;
    void rememberState() override;
    void restoreRemembered() override;
    void afterAccept() override { cancelEnabled_ = true; }

private:
    struct Values {
        bool isDefault = false;
        std::string colorMap, fontMap, fontName, charSize, fontChar;
        std::string lists[4] = {kDefaultEntry, kDefaultEntry, kDefaultEntry, kDefaultEntry};
    };

    bool default_ = false;
    std::string colorMap_, fontMap_, fontName_, charSize_, fontChar_;
    std::string lists_[4] = {kDefaultEntry, kDefaultEntry, kDefaultEntry, kDefaultEntry};
    Values accepted_;
};

} // namespace editors
