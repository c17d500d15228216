/*
 * Checks the host and port of a rotator address and writes the two as host:port. The checks look
 * at the text alone, without any name lookup, and a dotted IPv4 address passes as a host because
 * labels may be all digits.
 */
#include "platform/rotator/RotatorAddress.h"

namespace {

constexpr std::size_t kMaxHostChars = 253;
constexpr std::size_t kMaxLabelChars = 63;

bool IsLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Tests host[begin, end), end excluded. The empty case must go first, since the hyphen test reads
// the first and last character.
bool IsLabel(const std::string& host, std::size_t begin, std::size_t end) {
    if (end == begin || end - begin > kMaxLabelChars) return false;
    if (host[begin] == '-' || host[end - 1] == '-') return false;
    for (std::size_t i = begin; i < end; ++i) {
        if (!IsLabelChar(host[i])) return false;
    }
    return true;
}

}  // namespace

bool IsRotatorHost(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostChars) return false;
    std::size_t begin = 0;
    for (;;) {
        // A trailing dot leaves an empty last label, so "a.b." is refused, as is "a..b".
        std::size_t end = host.find('.', begin);
        if (end == std::string::npos) end = host.size();
        if (!IsLabel(host, begin, end)) return false;
        if (end == host.size()) return true;
        begin = end + 1;
    }
}

bool IsRotatorPort(int port) { return port >= 1 && port <= 65535; }

std::optional<int> RotatorPortFromText(const std::string& text) {
    // Five digits hold every port; more could only overflow.
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Leading zeros are accepted: "00080" gives 80. "70000" fits in the int and is refused by
        // the range test below, like "0".
        port = port * 10 + (c - '0');
    }
    if (!IsRotatorPort(port)) return std::nullopt;
    return port;
}

std::string RotatorAddressText(const RotatorAddress& address) {
    return address.Host + ":" + std::to_string(address.Port);
}
