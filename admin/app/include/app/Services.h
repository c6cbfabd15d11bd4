// What the main window's logic asks of the desktop: file dialogs and
// starting programs. The window implements them with Qt's dialogs and
// common::StartProgram; tests answer from a script and record.
#pragma once

#include "editors/FileDialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

// The dialogs of Open and Save As (the editors' "..." buttons use the same).
using FileDialogs = editors::FileDialogs;

class Programs {
public:
    virtual ~Programs() = default;
    // Starts arguments[0] with the rest as its arguments, without a shell
    // and without waiting. False when it cannot be started.
    virtual bool start(const std::vector<std::string>& arguments) = 0;
};

// common::StartProgram.
class SystemPrograms : public Programs {
public:
    bool start(const std::vector<std::string>& arguments) override;
};

} // namespace app
