// Layout pieces the editor views share: the "..." button beside a path
// field and the OK and Cancel row at the bottom of a form.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

namespace editors::view {

inline QPushButton* BrowseButton(QPushButton* button)
{
    button->setFixedWidth(32);
    return button;
}

inline QHBoxLayout* DialogButtonRow(QPushButton* ok, QPushButton* cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok->setMinimumWidth(88);
    cancel->setMinimumWidth(88);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace editors::view
