#pragma once

#include <optional>
#include <string>

// Where the rotator controller listens: a host name or dotted IPv4 address
// and a TCP port. The defaults are those of a controller on this computer.
struct RotatorAddress {
    std::string Host = "localhost";
    int Port = 4533;
};

// A name made of dot-separated labels of letters, digits and hyphens (each
// 1 to 63 characters, no hyphen at either end, 253 characters at most), which
// covers dotted IPv4 addresses too. IPv6 addresses are not taken: the
// transport speaks IPv4 only.
bool IsRotatorHost(const std::string& host);

// 1 to 65535.
bool IsRotatorPort(int port);

// A port as the user types it: decimal digits only (no sign, no spaces),
// 1 to 65535; nothing for any other text.
std::optional<int> RotatorPortFromText(const std::string& text);

// "localhost:4533", as the user's messages name the controller.
std::string RotatorAddressText(const RotatorAddress& address);
