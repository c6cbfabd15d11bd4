// mdfcheck: checks a map definition as the administrator reads it.

#include "mdfcheck/MdfCheck.h"

#include "data/OdbcConnections.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv)
{
    // The header's date in the system's short date form.
    std::setlocale(LC_ALL, "");
    // The ODBC data sources of the user running it, as the administrator
    // sees them; a login the connections ask for is cancelled.
    const mdfcheck::ConnectionsFactory odbc = [](common::UserInterface& ui) {
        return std::make_unique<data::OdbcConnections>(ui);
    };
    return mdfcheck::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr, odbc);
}
