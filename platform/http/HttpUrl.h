#pragma once

#include <string>

// The parts of an http address that a request needs; the port is always 80.
struct HttpUrl {
    std::string Host;          // without a port
    std::string PathAndQuery;  // "/" when the address has no path
};

// Only "http://host[:80][/path[?query]]" is served: no other scheme, no
// other port, no user name. Raises HttpError otherwise.
HttpUrl ParseHttpUrl(const std::string& url);
