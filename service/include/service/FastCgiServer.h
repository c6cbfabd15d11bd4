// The FastCGI side of the service: worker threads accepting requests from
// the web server on one listening socket (libfcgi), each request handed to
// the MapService and its response written back.
#pragma once

#include <string>

#include "service/MapService.h"

namespace service {

// Opens a listening socket: "HOST:PORT" (an IPv4 address, or "[::1]:PORT")
// or "unix:/path/to/socket". Returns the descriptor, or -1 with error set.
int OpenListenSocket(const std::string& address, std::string* error);

class FastCgiServer {
public:
    FastCgiServer(MapService& service, int listenFd, int threads);

    // Serves until stop(); returns when every worker finished its request.
    void run();
    // Stops accepting: the workers end after their current request. Safe
    // from any thread.
    void stop();

private:
    void work();

    MapService& service_;
    int listenFd_;
    int threads_;
};

// The response as a FastCGI application writes it ("Status:" and the
// headers, a blank line, the body unless the request was HEAD).
std::string SerializeResponse(const HttpResponse& response, bool headOnly);

} // namespace service
