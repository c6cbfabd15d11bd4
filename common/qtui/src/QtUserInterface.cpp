// Message boxes, the input box, the beep and the wait pointer over Qt.

#include "qtui/QtUserInterface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace qtui {

namespace {

// Shows the requests of common::UserInterface as modal Qt dialogs and turns each result back into
// the request's terms. Texts go in through FromModel and typed text comes back through ToModel,
// both in the form given at construction. Message, input and login box each hold a NormalPointer
// while they are up. It works on the application's stack of override cursors, the one
// setWaitPointer also pushes to and pops from, so pushes and pops have to pair.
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

// The normal pointer over a modal box shown while the wait pointer is up.
class NormalPointer {
public:
    // The state is remembered because the destructor may pop only what was pushed here; with no
    // override cursor up there is nothing to cover.
    NormalPointer() : pushed_(QApplication::overrideCursor() != nullptr)
    {
        if (pushed_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (pushed_) QApplication::restoreOverrideCursor();
    }
    // A copy would pop a second time and take the wait pointer off with it.
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    bool pushed_;
};

} // namespace

common::Answer QtUserInterface::messageBox(const common::MessageBoxRequest& request)
{
    using common::Answer;
    using common::MessageButtons;
    // Lines of a question may be separated by a carriage return.
    QString text = FromModel(request.text, form_);
    // The pair goes first, or each "\r\n" would become two line breaks: "a\r\nb\rc" gives
    // "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(BoxIcon(request.icon), FromModel(request.title, form_), text, QMessageBox::NoButton,
                    parent_);
    box.setObjectName(QStringLiteral("messageBox"));
    // The order matters, as request.defaultButton is an index into this list; the same pairs
    // translate the pressed button back after exec().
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
    // An index past the list, such as 2 for Yes and No, leaves the choice of a default to Qt.
    if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].first);
    // Escape and the close box: Cancel where there is one, else No, else OK.
    if (request.buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);

    NormalPointer pointer;
    const int pressed = box.exec();
    for (const auto& [button, answer] : buttons)
        if (pressed == button) return answer;
    // Reached when exec() returns none of the listed buttons, as a plain reject() can give with
    // its result 0.
    if (request.buttons == MessageButtons::YesNo) return Answer::No;
    if (request.buttons == MessageButtons::Ok) return Answer::Ok;
    return Answer::Cancel;
}

std::optional<std::string> QtUserInterface::inputBox(std::string_view prompt, std::string_view title,
                                                     std::string_view defaultText)
{
    NormalPointer pointer;
    QInputDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("inputBox"));
    dialog.setWindowTitle(FromModel(title, form_));
    dialog.setLabelText(FromModel(prompt, form_));
    dialog.setTextValue(FromModel(defaultText, form_));
    if (parent_) {
        // Its left edge at a quarter of the screen position of the window's
        // right edge, its top at half of that of its bottom edge.
        const QRect frame = parent_->window()->frameGeometry();
        // A window at 0,0 of 1200 by 800 has right 1199 and bottom 799, so the dialog goes to
        // 299,399.
        dialog.move(frame.right() / 4, frame.bottom() / 2);
    }
    // Cancel gives nullopt and OK on an empty field an empty string, so the caller can tell them
    // apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ToModel(dialog.textValue(), form_);
}

std::optional<common::LoginAnswer> QtUserInterface::loginBox(const common::LoginRequest& request)
{
    // Calling an empty std::function would throw, so a missing dialog counts as cancelled.
    if (!login_) return std::nullopt;
    NormalPointer pointer;
    return login_(parent_, request);
}

void QtUserInterface::beep()
{
    QApplication::beep();
}

void QtUserInterface::setWaitPointer(bool busy)
{
    // Each true adds a cursor to the stack and each false removes one, so nested waits need as
    // many false calls as true ones.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace qtui
