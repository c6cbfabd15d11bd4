// The main window's commands, its menus and its toolbar as they are built:
// control names, captions, toolbar keys and tool tips. The view builds its
// menus and buttons from these tables and finds them by these names.
#pragma once

#include "editors/Kinds.h"

#include <optional>
#include <span>
#include <string_view>

namespace app {

enum class Command {
    New,
    Open,
    Properties,
    Save,
    SaveAs,
    Exit,
    AddDisplayRule,
    AddAutoscaleRule,
    AddDataSource,
    AddFeatureSet,
    AddFeatureView,
    AddThreshold,
    AddDisplaySet,
    ConvertTrxToMdb,
    EditSystemParameters,
    WindowCascade,
    WindowTileHorizontally,
    WindowTileVertically,
    WindowArrangeIcons,
    HelpContents,
    About,
};

// The definition kind an Add command adds; none for the other commands.
std::optional<editors::Kind> KindAdded(Command command);

// One entry of a menu: an item, or a separator (command unset).
struct MenuEntry {
    const char* name;    // "mnuNew", "mnuDash1"
    const char* caption; // "&New"; null for a separator
    std::optional<Command> command;
    bool hidden = false; // built but never shown (the tile commands)
};

struct Menu {
    const char* name;    // "mnuFile"
    const char* caption; // "&File"
    std::span<const MenuEntry> entries;
};

// The five menus in their order. The File menu's recent entries
// (kRecentEntryName 0 to 3) follow its separator mnuDash1; the Window
// menu lists the child windows after its items.
std::span<const Menu> Menus();

inline constexpr const char* kRecentEntryName = "mnuFileList"; // + "_0" to "_3"
inline constexpr const char* kRecentSeparatorName = "mnuDash1";
inline constexpr int kRecentEntries = 4;

struct ToolbarButton {
    const char* key;     // "NEW"
    const char* toolTip; // "New MDF File"
    Command command;
    bool separatorAfter;
};

// The toolbar's buttons in their order.
std::span<const ToolbarButton> ToolbarButtons();

// The command a toolbar key runs; none for a key the toolbar does not have.
std::optional<Command> CommandOfKey(std::string_view key);

// The menu item's control name and caption of a command ("mnuSave", "&Save").
const MenuEntry* MenuEntryOf(Command command);

} // namespace app
