/*
 * Sends one HTTP request over a new loopback connection and splits the raw answer into status,
 * headers and body. It reads until the server closes or a timeout strikes, and parses only then.
 * Failures do not throw at the socket level: the caller gets the reply parsed so far, or an
 * untouched one.
 */
#include "HttpClient.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace servicetest {

std::string HttpReply::header(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

HttpReply HttpGet(int port, const std::string& target, const std::vector<std::string>& headers,
                  const std::string& method, int timeoutSeconds)
{
    HttpReply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply;
    // The timeout applies to each send and receive, not to the whole exchange.
    timeval timeout{timeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    // Connection: close is required, because the receive loop ends only when the server closes or
    // a call fails.
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const std::string& line : headers) request += line + "\r\n";
    request += "\r\n";
    std::size_t sent = 0;
    while (sent < request.size()) {
        // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string raw;
    char buffer[65536];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) raw.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);

    const std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos || raw.compare(0, 9, "HTTP/1.1 ") != 0) return reply;
    // "HTTP/1.1 " has 9 characters, so the status digits start at offset 9, and atoi stops at the
    // blank after them.
    reply.status = std::atoi(raw.c_str() + 9);
    std::size_t line = raw.find("\r\n") + 2;
    while (line < end) {
        const std::size_t next = raw.find("\r\n", line);
        const std::string text = raw.substr(line, next - line);
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos) {
            std::string name = text.substr(0, colon);
            // Names are stored in lower case, so header() has to be asked in lower case:
            // content-type, not Content-Type.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t start = colon + 1;
            while (start < text.size() && text[start] == ' ') ++start;
            reply.headers[name] = text.substr(start);
        }
        // The last header's line break is found at end itself, so line becomes end + 2 and the
        // loop stops.
        line = next + 2;
    }
    reply.body = raw.substr(end + 4);
    const std::string length = reply.header("content-length");
    // A body cut short by a timeout shows up here as a length mismatch. HEAD answers are exempt,
    // as they state a length but send no body.
    reply.complete = method == "HEAD" || length.empty() || std::stoul(length) == reply.body.size();
    return reply;
}

} // namespace servicetest
