#include "DialogUserInterface.h"

#include "TextCodec.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace settings::view::detail {

namespace {

QMessageBox::Icon BoxIcon(common::MessageIcon icon)
{
    switch (icon) {
    case common::MessageIcon::Information:
        return QMessageBox::Information;
    case common::MessageIcon::Question:
        return QMessageBox::Question;
    case common::MessageIcon::Exclamation:
    case common::MessageIcon::Warning:
        return QMessageBox::Warning;
    case common::MessageIcon::Stop:
        return QMessageBox::Critical;
    case common::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

common::Answer DialogUserInterface::messageBox(const common::MessageBoxRequest& request)
{
    using common::Answer;
    using common::MessageButtons;
    QMessageBox box(BoxIcon(request.icon), toQt(request.title), toQt(request.text), QMessageBox::NoButton,
                    parent_);
    std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttons;
    switch (request.buttons) {
    case MessageButtons::Ok:
        buttons = {{QMessageBox::Ok, Answer::Ok}};
        break;
    case MessageButtons::OkCancel:
        buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
        break;
    case MessageButtons::YesNo:
        buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
        break;
    case MessageButtons::YesNoCancel:
        buttons = {{QMessageBox::Yes, Answer::Yes},
                   {QMessageBox::No, Answer::No},
                   {QMessageBox::Cancel, Answer::Cancel}};
        break;
    }
    for (const auto& [button, answer] : buttons) box.addButton(button);
    const std::size_t defaultIndex = static_cast<std::size_t>(request.defaultButton);
    if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].first);
    const int pressed = box.exec();
    for (const auto& [button, answer] : buttons)
        if (pressed == button) return answer;
    // Closed without a button: Cancel where there is one, No for Yes/No, else Ok.
    if (request.buttons == MessageButtons::YesNo) return Answer::No;
    if (request.buttons == MessageButtons::Ok) return Answer::Ok;
    return Answer::Cancel;
}

std::optional<std::string> DialogUserInterface::inputBox(std::string_view prompt, std::string_view title,
                                                         std::string_view defaultText)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(parent_, toQt(title), toQt(prompt), QLineEdit::Normal,
                                               toQt(defaultText), &accepted);
    if (!accepted) return std::nullopt;
    return fromQt(text);
}

void DialogUserInterface::beep()
{
    QApplication::beep();
}

void DialogUserInterface::setWaitPointer(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace settings::view::detail
