// A small HTTP/1.1 client for the tests: one request per connection to
// 127.0.0.1, the whole answer read.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace servicetest {

struct HttpReply {
    int status = 0;                             // 0: no answer (connection failed or cut)
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    bool complete = false; // the body has the announced Content-Length

    std::string header(const std::string& name) const;
};

// Sends "METHOD target" with the extra header lines ("Name: value").
HttpReply HttpGet(int port, const std::string& target, const std::vector<std::string>& headers = {},
                  const std::string& method = "GET", int timeoutSeconds = 30);

} // namespace servicetest
