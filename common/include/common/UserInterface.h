// The one channel through which a window's logic talks to the person at the
// screen: modal message boxes and questions with a fixed title, icon and
// buttons, the input box, the login box, the beep, the wait pointer and a
// status line. The
// Qt views implement it with real dialogs; tests implement it with scripted
// answers (testsupport::ScriptedUi); console programs print.
//
// Interfaces implemented by the object layers follow their style (camelCase).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

enum class MessageIcon { None, Information, Question, Exclamation, Warning, Stop };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Answer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The button Enter presses, counted from the left (0 = first).
    int defaultButton = 0;
};

// The login box of a database connection: a data source chosen from a list
// (none offered when the list is empty), a user id, and a password that is
// typed behind asterisks and never shown.
struct LoginRequest {
    std::string title;
    std::vector<std::string> dataSources;
    std::string dataSource; // preselected
    std::string userId;     // proposed
};

struct LoginAnswer {
    std::string dataSource;
    std::string userId;
    std::string password;
};

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A modal box; returns the button pressed. Closing a box with Escape or
    // its close button answers Cancel, or No for a Yes/No box, or Ok.
    virtual Answer messageBox(const MessageBoxRequest& request) = 0;

    // The input box: the text typed, or nothing when it was cancelled.
    virtual std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                                std::string_view defaultText) = 0;

    // The login box: what was chosen and typed, or nothing when it was
    // cancelled. An interface without one answers as if cancelled.
    virtual std::optional<LoginAnswer> loginBox(const LoginRequest&) { return std::nullopt; }

    virtual void beep() = 0;

    // Shows or hides the wait pointer; calls nest (WaitPointer below).
    virtual void setWaitPointer(bool busy) = 0;

    // Replaces the status line's text and shows it at once, even while the
    // caller keeps the event loop busy. Windows without one ignore it.
    virtual void setStatus(std::string_view) {}

    // --- Conveniences over messageBox ---
    void showMessage(std::string_view text, std::string_view title, MessageIcon icon)
    {
        messageBox({std::string(text), std::string(title), icon, MessageButtons::Ok, 0});
    }
    // True for Yes; defaultNo makes No the button Enter presses.
    bool askYesNo(std::string_view text, std::string_view title, MessageIcon icon, bool defaultNo = false)
    {
        return messageBox({std::string(text), std::string(title), icon, MessageButtons::YesNo,
                           defaultNo ? 1 : 0}) == Answer::Yes;
    }
    Answer askYesNoCancel(std::string_view text, std::string_view title, MessageIcon icon,
                          int defaultButton = 0)
    {
        return messageBox(
            {std::string(text), std::string(title), icon, MessageButtons::YesNoCancel, defaultButton});
    }
};

// The wait pointer for the length of a scope.
class WaitPointer {
public:
    explicit WaitPointer(UserInterface& ui) : ui_(ui) { ui_.setWaitPointer(true); }
    ~WaitPointer() { ui_.setWaitPointer(false); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

private:
    UserInterface& ui_;
};

} // namespace common
