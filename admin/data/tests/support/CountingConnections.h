// Data connections that pass every open on to the real ones and count the
// databases opened, so that a test or benchmark can tell how often a
// catalogue was loaded.
#pragma once

#include "editors/DataConnections.h"

#include <memory>
#include <string>
#include <vector>

namespace datatest {

class CountingConnections : public editors::DataConnections {
public:
    explicit CountingConnections(editors::DataConnections& real) : real_(real) {}
    int opened = 0;
    std::vector<std::string> connectStrings() override { return real_.connectStrings(); }
    std::unique_ptr<editors::DatabaseConnection> openFile(const std::string& path,
                                                          editors::DatabaseError& error) override
    {
        ++opened;
        return real_.openFile(path, error);
    }
    std::unique_ptr<editors::DatabaseConnection> openConnectString(const std::string& connect,
                                                                   editors::DatabaseError& error) override
    {
        ++opened;
        return real_.openConnectString(connect, error);
    }
    std::unique_ptr<editors::DatabaseConnection> openPrompted(editors::DatabaseError& error) override
    {
        ++opened;
        return real_.openPrompted(error);
    }

private:
    editors::DataConnections& real_;
};

} // namespace datatest
