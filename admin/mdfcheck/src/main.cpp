// mdfcheck: checks a map definition as the administrator reads it.

#include "mdfcheck/MdfCheck.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv)
{
    // The header's date in the system's short date form.
    std::setlocale(LC_ALL, "");
    editors::NoDataConnections connections;
    return mdfcheck::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr, connections);
}
