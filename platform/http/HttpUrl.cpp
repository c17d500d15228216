#include "platform/http/HttpUrl.h"

#include <cctype>

#include "platform/http/HttpError.h"

namespace {

constexpr char kScheme[] = "http://";
constexpr std::string::size_type kSchemeLength = sizeof kScheme - 1;

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::string::size_type i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Letters, digits, '-' and '.': a host name or a dotted address, nothing
// that could change the request line or the Host line.
bool IsHostName(const std::string& host) {
    if (host.empty()) return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    return true;
}

// Printable ASCII without blanks, so the request line stays one line.
bool IsPath(const std::string& path) {
    for (char c : path) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

[[noreturn]] void Reject(const std::string& url) { throw HttpError({HttpFailureKind::BadAddress, "Ungültige Adresse: " + url}); }

}  // namespace

HttpUrl ParseHttpUrl(const std::string& url) {
    if (!SameLetters(url.substr(0, kSchemeLength), kScheme)) Reject(url);
    const auto pathStart = url.find_first_of("/?#", kSchemeLength);
    std::string authority = url.substr(kSchemeLength, pathStart - kSchemeLength);
    std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (path[0] == '#') path = "/";
    path = path.substr(0, path.find('#'));
    if (path[0] == '?') path.insert(0, "/");

    HttpUrl result;
    const auto colon = authority.find(':');
    if (colon != std::string::npos) {
        // The news server is reached on port 80 only; ":80" written out is the same address.
        if (authority.substr(colon + 1) != "80") Reject(url);
        authority.erase(colon);
    }
    if (!IsHostName(authority) || !IsPath(path)) Reject(url);
    result.Host = authority;
    result.PathAndQuery = path;
    return result;
}
