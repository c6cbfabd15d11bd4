// A UserInterface for tests: records every message, question and status
// text, and answers questions from a script (Yes when the script is empty).
#pragma once

#include <trx/UserInterface.h>

#include <deque>
#include <string>
#include <vector>

namespace trxtest {

struct ShownBox {
    std::string text;
    std::string title;
    trx::MessageIcon icon;
    bool question = false;
    bool defaultNo = false;
};

class ScriptedUi : public trx::UserInterface {
public:
    std::vector<ShownBox> boxes;
    std::vector<std::string> statuses;
    std::deque<bool> answers;

    void showMessage(std::string_view text, std::string_view title, trx::MessageIcon icon) override
    {
        boxes.push_back({std::string(text), std::string(title), icon, false, false});
    }
    bool askYesNo(std::string_view text, std::string_view title, trx::MessageIcon icon,
                  bool defaultNo) override
    {
        boxes.push_back({std::string(text), std::string(title), icon, true, defaultNo});
        if (answers.empty()) return true;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setStatus(std::string_view text) override { statuses.emplace_back(text); }
};

} // namespace trxtest
