// The one channel through which the conversion and the window logic talk to
// the person at the screen: message boxes, yes/no questions and the status
// line. The Qt window implements it; tests implement it with scripted answers.
#pragma once

#include <string_view>

namespace trx {

enum class MessageIcon { Information, Warning, Critical };

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal message box with one OK button.
    virtual void showMessage(std::string_view text, std::string_view title, MessageIcon icon) = 0;

    // A modal Yes/No question; true for Yes. defaultNo makes No the button
    // that Enter presses.
    virtual bool askYesNo(std::string_view text, std::string_view title, MessageIcon icon,
                          bool defaultNo) = 0;

    // Replaces the status line's text and shows it at once, even while the
    // caller keeps the event loop busy.
    virtual void setStatus(std::string_view text) = 0;
};

} // namespace trx
