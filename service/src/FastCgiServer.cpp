// libfcgi's thread-safe interface (FCGX_Accept_r), one request object per
// worker thread.

#include "service/FastCgiServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcgiapp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace service {

namespace {

constexpr int kBacklog = 256;

// Reads errno, so a caller must set it, or restore it after a cleanup call, before coming here.
// The -1 lets callers return the result directly.
int Fail(std::string* error, const std::string& text)
{
    if (error) *error = text + ": " + std::strerror(errno);
    return -1;
}

std::string Param(const FCGX_Request& request, const char* name)
{
    const char* value = FCGX_GetParam(name, request.envp);
    return value ? value : "";
}

} // namespace

// Each failing path closes the descriptor it opened; on success the caller owns the one returned.
int OpenListenSocket(const std::string& address, std::string* error)
{
    if (address.rfind("unix:", 0) == 0) {
        const std::string path = address.substr(5);
        sockaddr_un un{};
        un.sun_family = AF_UNIX;
        // The path needs room for its closing NUL, so one exactly as long as sun_path is refused
        // too.
        if (path.empty() || path.size() >= sizeof un.sun_path) {
            errno = ENAMETOOLONG;
            return Fail(error, "bad socket path " + path);
        }
        std::memcpy(un.sun_path, path.c_str(), path.size() + 1);
        // Close-on-exec keeps the listening socket out of the programs the service starts.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return Fail(error, "socket");
        // A socket file left by an earlier run is replaced; nothing else is.
        struct stat st {};
        // lstat looks at the name itself, so a symbolic link is not followed and not removed.
        // Where anything but a socket holds the name, it stays and bind fails.
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(path.c_str());
        if (::bind(fd, reinterpret_cast<sockaddr*>(&un), sizeof un) != 0 || ::listen(fd, kBacklog) != 0) {
            // close may change errno, so the reason bind or listen failed is kept for the message.
            const int code = errno;
            ::close(fd);
            errno = code;
            return Fail(error, "cannot listen on " + path);
        }
        return fd;
    }

    // The last colon separates the port, so "[::1]:9000" splits into "[::1]" and "9000". An empty
    // host, as in ":9000", is refused rather than taken as every address.
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        errno = EINVAL;
        return Fail(error, "listen address must be HOST:PORT or unix:PATH, not " + address);
    }
    std::string host = address.substr(0, colon);
    const std::string portText = address.substr(colon + 1);
    char* end = nullptr;
    const long port = std::strtol(portText.c_str(), &end, 10);
    // Text after the digits ("90x") leaves end short of the terminator. A number too large for
    // long comes back as LONG_MAX and fails the range check.
    if (portText.empty() || *end != '\0' || port < 1 || port > 65535) {
        errno = EINVAL;
        return Fail(error, "bad port in " + address);
    }
    // Large enough and suitably aligned for either address family; length records how much of it
    // bind should read.
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_INET;
    // The brackets only mark an IPv6 address and are removed, because inet_pton does not accept
    // them.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        family = AF_INET6;
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(static_cast<uint16_t>(port));
        if (::inet_pton(AF_INET6, host.c_str(), &in6->sin6_addr) != 1) {
            errno = EINVAL;
            return Fail(error, "bad address " + host);
        }
        length = sizeof *in6;
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(static_cast<uint16_t>(port));
        // inet_pton reads numeric addresses only and looks up no names, so "localhost" is refused.
        if (::inet_pton(AF_INET, host.c_str(), &in->sin_addr) != 1) {
            errno = EINVAL;
            return Fail(error, "bad address " + host);
        }
        length = sizeof *in;
    }
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Fail(error, "socket");
    // Lets a restarted service bind the port while connections of the earlier run are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, kBacklog) != 0) {
        const int code = errno;
        ::close(fd);
        errno = code;
        return Fail(error, "cannot listen on " + address);
    }
    return fd;
}

// A HEAD response keeps the length its body would have had: a 5-byte body gives "Content-Length:
// 5" and nothing after the blank line. A 304 has neither length nor body.
std::string SerializeResponse(const HttpResponse& response, bool headOnly)
{
    std::string text =
        "Status: " + std::to_string(response.status) + " " + ReasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) text += name + ": " + value + "\r\n";
    if (response.status != 304) text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    text += "\r\n";
    if (!headOnly && response.status != 304) text += response.body;
    return text;
}

// FCGX_Init must come before any FCGX_InitRequest, so it runs here, before run() starts the
// workers. A thread count below 1 becomes 1, as with no workers run() would return at once.
FastCgiServer::FastCgiServer(MapService& service, int listenFd, int threads)
    : service_(service), listenFd_(listenFd), threads_(threads < 1 ? 1 : threads)
{
    FCGX_Init();
}

// Blocks the calling thread until every worker has left its loop, so stop() has to come from
// another thread.
void FastCgiServer::run()
{
    std::vector<std::thread> workers;
    for (int i = 0; i < threads_; ++i) workers.emplace_back([this] { work(); });
    for (std::thread& worker : workers) worker.join();
}

void FastCgiServer::stop()
{
    // Wakes every worker blocked in accept(); the socket itself is closed by
    // whoever opened it.
    ::shutdown(listenFd_, SHUT_RDWR);
}

void FastCgiServer::work()
{
    FCGX_Request request;
    // With this flag an interrupted accept returns an error instead of being tried again, and any
    // error ends the loop below.
    FCGX_InitRequest(&request, listenFd_, FCGI_FAIL_ACCEPT_ON_INTR);
    // After stop() shuts the socket down, accept fails and the worker leaves. A request in hand is
    // answered first, since the loop returns here only after finishing it.
    while (FCGX_Accept_r(&request) == 0) {
        HttpRequest http;
        http.method = Param(request, "REQUEST_METHOD");
        http.target = Param(request, "REQUEST_URI");
        http.ifNoneMatch = Param(request, "HTTP_IF_NONE_MATCH");
        const HttpResponse response = service_.handle(http);
        const std::string text = SerializeResponse(response, http.method == "HEAD");
        FCGX_PutStr(text.data(), static_cast<int>(text.size()), request.out);
        // Flushes the output and ends the request, leaving the object ready for the next accept.
        FCGX_Finish_r(&request);
    }
    // The 1 also closes a connection the request object may still hold.
    FCGX_Free(&request, 1);
}

} // namespace service
