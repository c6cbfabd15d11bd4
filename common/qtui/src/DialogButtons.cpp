// The OK and Cancel row of a dialog (see DialogButtons.h).
#include "qtui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qtui {

// Returns the row as a layout with no parent, which the caller must add to its own layout, while
// both buttons belong to `parent`; the stretch goes in first to push them right.
DialogButtons MakeDialogButtons(QWidget* parent, const QString& ok, const QString& cancel)
{
    DialogButtons buttons;
    buttons.row = new QHBoxLayout;
    buttons.row->addStretch();
    buttons.ok = new QPushButton(ok, parent);
    buttons.ok->setObjectName(QStringLiteral("cmdOK"));
    buttons.ok->setDefault(true);
    buttons.cancel = new QPushButton(cancel, parent);
    buttons.cancel->setObjectName(QStringLiteral("cmdCancel"));
    // In a QDialog push buttons are auto-default, so a focused Cancel would otherwise take Return.
    buttons.cancel->setAutoDefault(false);
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    return buttons;
}

} // namespace qtui
