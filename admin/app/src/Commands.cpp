// The menu and toolbar tables.

#include "app/Commands.h"

#include <array>

namespace app {

namespace {

using editors::Kind;

// Holds the menus and the toolbar as constant tables and answers lookups in them by linear search.
// The entry arrays come before kMenus because it keeps spans into them rather than copies. Menus()
// and ToolbarButtons() hand out spans over tables that last as long as the program, so callers may
// keep pointers to entries. The Command value joins the tables: a toolbar key leads to a command,
// and a command leads to its menu entry or to the kind of definition it adds.
constexpr std::array kFileEntries = {
    MenuEntry{"mnuNew", "&New", Command::New},
    MenuEntry{"mnuOpen", "&Open", Command::Open},
    MenuEntry{"mnuProperties", "&Properties", Command::Properties},
    MenuEntry{"mnuSave", "&Save", Command::Save},
    MenuEntry{"mnuSaveAs", "Save &As", Command::SaveAs},
    MenuEntry{"mnuExit", "E&xit", Command::Exit},
    MenuEntry{"mnuDash1", nullptr, std::nullopt},
};

constexpr std::array kEditEntries = {
    MenuEntry{"mnuDisplayRule", "Add Display &Rule", Command::AddDisplayRule},
    MenuEntry{"mnuAutoscale", "Add &Autoscale Rule", Command::AddAutoscaleRule},
    MenuEntry{"mnuSource", "Add &Data Source", Command::AddDataSource},
    MenuEntry{"mnuFeature", "Add &Feature Set", Command::AddFeatureSet},
    MenuEntry{"mnuFeatureView", "Add Feature &View", Command::AddFeatureView},
    MenuEntry{"mnuThreshold", "Add Display &Threshold", Command::AddThreshold},
    MenuEntry{"mnuDisplaySet", "Add Display &Set", Command::AddDisplaySet},
};

constexpr std::array kToolsEntries = {
    MenuEntry{"mnuTrx2Mdb", "&Convert TRX to MDB", Command::ConvertTrxToMdb},
    MenuEntry{"mnuRegEdt", "&Edit System Parameters", Command::EditSystemParameters},
};

// The trailing true sets hidden, which is false where left out. The two tile commands keep their
// entries, so MenuEntryOf still finds them.
constexpr std::array kWindowEntries = {
    MenuEntry{"mnuWindowCascade", "&Cascade", Command::WindowCascade},
    MenuEntry{"mnuWindowTileH", "Tile &Horizontally", Command::WindowTileHorizontally, true},
    MenuEntry{"mnuWindowTileV", "&Tile Vertically", Command::WindowTileVertically, true},
    MenuEntry{"mnuWindowArrange", "&Arrange Icons", Command::WindowArrangeIcons},
};

constexpr std::array kHelpEntries = {
    MenuEntry{"mnuHelpContents", "Help &Contents", Command::HelpContents},
    MenuEntry{"mnuDash2", nullptr, std::nullopt},
    MenuEntry{"mnuAbout", "&About Plenvia Web Map", Command::About},
};

constexpr std::array kMenus = {
    Menu{"mnuFile", "&File", kFileEntries},    Menu{"mnuEdit", "&Edit", kEditEntries},
    Menu{"mnuTools", "&Tools", kToolsEntries}, Menu{"mnuWindow", "&Window", kWindowEntries},
    Menu{"mnuHelp", "&Help", kHelpEntries},
};

// CommandOfKey returns the first match, so the keys must stay unique. The last field asks for a
// separator after SAVE, PROP and ARULE.
constexpr std::array kToolbar = {
    ToolbarButton{"NEW", "New MDF File", Command::New, false},
    ToolbarButton{"OPEN", "Open MDF File", Command::Open, false},
    ToolbarButton{"SAVE", "Save MDF File", Command::Save, true},
    ToolbarButton{"PROP", "Map Properties", Command::Properties, true},
    ToolbarButton{"DRULE", "New Display Rule", Command::AddDisplayRule, false},
    ToolbarButton{"ARULE", "New Autoscale Rule", Command::AddAutoscaleRule, true},
    ToolbarButton{"DSOURCE", "Add Data Source", Command::AddDataSource, false},
    ToolbarButton{"FSET", "Add Feature Set", Command::AddFeatureSet, false},
    ToolbarButton{"FVIEW", "Add Feature View", Command::AddFeatureView, false},
    ToolbarButton{"THRESH", "Add Display Threshold", Command::AddThreshold, false},
    ToolbarButton{"DSET", "Add Display Set", Command::AddDisplaySet, false},
};

} // namespace

// A new Add command needs its own case: without one it reaches default and silently yields no
// kind.
std::optional<Kind> KindAdded(Command command)
{
    switch (command) {
    case Command::AddDisplayRule:
        return Kind::DisplayRule;
    case Command::AddAutoscaleRule:
        return Kind::AutoscaleRule;
    case Command::AddDataSource:
        return Kind::DataSource;
    case Command::AddFeatureSet:
        return Kind::FeatureSet;
    case Command::AddFeatureView:
        return Kind::FeatureView;
    case Command::AddThreshold:
        return Kind::Threshold;
    case Command::AddDisplaySet:
        return Kind::DisplaySet;
    default:
        return std::nullopt;
    }
}

std::span<const Menu> Menus()
{
    return kMenus;
}

std::span<const ToolbarButton> ToolbarButtons()
{
    return kToolbar;
}

// Compares the text with its case: "SAVE" gives Command::Save, "save" gives none.
std::optional<Command> CommandOfKey(std::string_view key)
{
    for (const ToolbarButton& button : kToolbar)
        if (key == button.key) return button.command;
    return std::nullopt;
}

// The pointer leads into the constant tables, so the caller must not free it. Each Command value
// has one entry at present; null would mean a value was added without one.
const MenuEntry* MenuEntryOf(Command command)
{
    // A separator's command is unset, and an empty optional never equals a Command, so separators
    // are passed over without a test of their own.
    for (const Menu& menu : kMenus)
        for (const MenuEntry& entry : menu.entries)
            if (entry.command == command) return &entry;
    return nullptr;
}

} // namespace app
