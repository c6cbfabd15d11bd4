// Starting programs for the main window.

#include "app/Services.h"

#include "common/ProgramStarter.h"

namespace app {

bool SystemPrograms::start(const std::vector<std::string>& arguments)
{
    return common::StartProgram(arguments);
}

} // namespace app
