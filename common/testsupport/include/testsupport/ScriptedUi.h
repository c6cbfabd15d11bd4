// A UserInterface for tests: records every box, input box, beep, wait-pointer
// change and status text, and answers from a script. When the script runs
// out, a question is answered with its default button and an input box with
// its default text.
#pragma once

#include "common/UserInterface.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ShownBox {
    common::MessageBoxRequest request;
    common::Answer answer = common::Answer::Ok;
};

class ScriptedUi : public common::UserInterface {
public:
    std::vector<ShownBox> boxes;
    std::vector<std::string> inputPrompts;
    std::vector<std::string> statuses;
    int beeps = 0;
    int waitDepth = 0;    // nesting now
    int waitPointers = 0; // times it was shown

    std::vector<common::LoginRequest> loginRequests;

    std::deque<common::Answer> answers;
    std::deque<std::optional<std::string>> inputs;
    // Answers of the login box; when none is left it is cancelled.
    std::deque<std::optional<common::LoginAnswer>> logins;

    common::Answer messageBox(const common::MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultText) override;
    std::optional<common::LoginAnswer> loginBox(const common::LoginRequest& request) override;
    void beep() override { ++beeps; }
    void setWaitPointer(bool busy) override;
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }

    // The texts of the boxes shown so far, in order.
    std::vector<std::string> texts() const;
    // "TITLE: text" per box, the form console programs print.
    std::vector<std::string> titledTexts() const;
};

} // namespace testsupport
