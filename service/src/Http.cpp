/*
 * Gives the request handling its plain HTTP pieces: header lookup, reason phrases, plain-text
 * error answers and the If-None-Match test. ErrorResponse builds its body with ReasonPhrase, while
 * the tag test works only on the two strings it is given. No function here keeps state between
 * calls, so they need no order.
 */
#include "service/Http.h"

#include <string_view>

namespace service {

// Names are compared byte for byte, so "etag" does not find "ETag"; of duplicates the first wins.
// The pointer leads into this response's own headers.
const std::string* HttpResponse::find(const std::string& name) const
{
    for (const auto& [key, value] : headers)
        if (key == name) return &value;
    return nullptr;
}

const char* ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 414:
        return "URI Too Long";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Unknown";
    }
}

HttpResponse ErrorResponse(int status, const std::string& text)
{
    HttpResponse response;
    response.status = status;
    response.header("Content-Type", "text/plain; charset=utf-8");
    response.header("Cache-Control", "no-store");
    response.header("X-Content-Type-Options", "nosniff");
    // Status 404 with the text "no such map" gives "404 Not Found: no such map" and a newline.
    response.body = std::to_string(status) + " " + ReasonPhrase(status) + ": " + text + "\n";
    return response;
}

bool EntityTagMatches(const std::string& ifNoneMatch, const std::string& entityTag)
{
    // Drops the weak mark on both sides, so W/"a" matches "a".
    auto opaque = [](std::string_view tag) {
        if (tag.size() >= 2 && tag[0] == 'W' && tag[1] == '/') tag.remove_prefix(2);
        return tag;
    };
    const std::string_view wanted = opaque(entityTag);
    std::string_view list = ifNoneMatch;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view tag = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!tag.empty() && (tag.front() == ' ' || tag.front() == '\t')) tag.remove_prefix(1);
        while (!tag.empty() && (tag.back() == ' ' || tag.back() == '\t')) tag.remove_suffix(1);
        if (tag == "*" || (!tag.empty() && opaque(tag) == wanted)) return true;
    }
    return false;
}

} // namespace service
