// The toolbar's pictures: the desktop style's file pictures for New, Open,
// Save and the map properties, and a lettered badge for each Add command.
#pragma once

#include <QIcon>

class QStyle;

namespace app::view {

QIcon ToolbarIcon(const char* key, const QStyle& style);

// The administrator's own picture (its windows' title bars): a globe.
QIcon ApplicationIcon();

} // namespace app::view
