// The parts of an HTTP request the map service reads, and the response it
// gives, independent of how they travel (FastCGI here).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace service {

struct HttpRequest {
    std::string method;      // REQUEST_METHOD
    std::string target;      // REQUEST_URI: path and query as the client sent them
    std::string ifNoneMatch; // HTTP_IF_NONE_MATCH
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    void header(std::string name, std::string value)
    {
        headers.emplace_back(std::move(name), std::move(value));
    }
    const std::string* find(const std::string& name) const;
};

// "OK", "Not Found", ... for the statuses the service gives.
const char* ReasonPhrase(int status);

// A plain-text error response: "<status> <reason>: <text>\n".
HttpResponse ErrorResponse(int status, const std::string& text);

// True when an If-None-Match header value matches the entity tag (weak
// comparison, as RFC 9110 asks for If-None-Match; "*" matches anything).
bool EntityTagMatches(const std::string& ifNoneMatch, const std::string& entityTag);

} // namespace service
