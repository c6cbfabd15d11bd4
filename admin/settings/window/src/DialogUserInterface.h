// The settings dialogs' channel to the person at the screen: common's
// UserInterface over Qt's message boxes, parented to the dialog that asks.
// (The administrator's main window brings its own; this one serves the two
// settings dialogs, which must also open without it.)
#pragma once

#include "common/UserInterface.h"

class QWidget;

namespace settings::view::detail {

class DialogUserInterface : public common::UserInterface {
public:
    explicit DialogUserInterface(QWidget* parent) : parent_(parent) {}

    common::Answer messageBox(const common::MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultText) override;
    void beep() override;
    void setWaitPointer(bool busy) override;

private:
    QWidget* parent_;
};

} // namespace settings::view::detail
