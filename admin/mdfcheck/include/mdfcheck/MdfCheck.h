// mdfcheck: reads a map definition the way the administrator's Open does
// and reports what the editors say about it, for administrators who script
// their maps. Optionally saves the document as Save does.
//
//   mdfcheck FILE.mdf [--write OUT.mdf] [--answer yes|no]
//
// Every message and question goes to standard error as "TITLE: text";
// questions are answered by --answer (yes by default). Exit status: 0 when
// the reading finished without a message, 1 when messages were shown, 2
// when the reading ended early (nothing is written then) or the command
// line is wrong, 3 when the output could not be written.
#pragma once

#include "common/UserInterface.h"
#include "editors/DataConnections.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mdfcheck {

inline constexpr int kClean = 0;
inline constexpr int kMessages = 1;
inline constexpr int kEndedEarly = 2;
inline constexpr int kNotWritten = 3;

// The user interface of a console: boxes as "TITLE: text" lines, questions
// answered with one fixed answer, the input box cancelled.
class ConsoleUi : public common::UserInterface {
public:
    ConsoleUi(std::ostream& out, bool answerYes) : out_(out), yes_(answerYes) {}

    common::Answer messageBox(const common::MessageBoxRequest& request) override;
    std::optional<std::string> inputBox(std::string_view prompt, std::string_view title,
                                        std::string_view defaultText) override;
    void beep() override {}
    void setWaitPointer(bool) override {}

    int shown() const { return shown_; }

private:
    std::ostream& out_;
    bool yes_;
    int shown_ = 0;
};

// Makes the data connections the reading uses, over the console's user
// interface (a login the connections ask for is answered there).
using ConnectionsFactory = std::function<std::unique_ptr<editors::DataConnections>(common::UserInterface&)>;

// The whole program: arguments without the program's name.
int Run(const std::vector<std::string>& arguments, std::ostream& err, const ConnectionsFactory& connections);

} // namespace mdfcheck
