// common::UserInterface over Qt: modal message boxes with the request's
// title, icon, buttons and default button, the input box, the beep and the
// wait pointer, parented to the window that asks. One implementation for
// every window of the administrator (the main window, the editors, the
// settings dialogs).
//
// While the wait pointer is up a box shows the normal pointer, so that a
// question asked in the middle of a long command can be answered.
#pragma once

#include "common/UserInterface.h"
#include "qtui/Text.h"

#include <functional>

class QWidget;

namespace qtui {

class QtUserInterface : public common::UserInterface {
public:
    // parent: the boxes' parent (may be null); form: how the model's texts
    // are written.
    explicit QtUserInterface(QWidget* parent, TextForm form = TextForm::Cp1252) : parent_(parent), form_(form)
    {}

    void setParent(QWidget* parent) { parent_ = parent; }

    common::Answer messageBox(const common::MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultText) override;
    // The login box of the data connections: the dialog that asks for it
    // (admin/data's), shown over the parent; without one it is cancelled.
    using LoginDialog =
        std::function<std::optional<common::LoginAnswer>(QWidget*, const common::LoginRequest&)>;
    void setLoginDialog(LoginDialog dialog) { login_ = std::move(dialog); }
    std::optional<common::LoginAnswer> loginBox(const common::LoginRequest& request) override;

    void beep() override;
    void setWaitPointer(bool busy) override;

private:
    QWidget* parent_;
    TextForm form_;
    LoginDialog login_;
};

} // namespace qtui
