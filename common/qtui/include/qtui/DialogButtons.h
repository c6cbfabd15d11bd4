// The OK and Cancel row at the bottom of a dialog: the two buttons at the
// right, OK the default button (Return presses it) and Cancel never a
// default, named cmdOK and cmdCancel so that tests find them.
#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qtui {

struct DialogButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr; // for the dialog's layout to take
};

// Makes the buttons, children of `parent`, with the captions given.
DialogButtons MakeDialogButtons(QWidget* parent, const QString& ok, const QString& cancel);

} // namespace qtui
