#pragma once

#include <string>

// The bytes of an HTTP/1.0 GET for path (with its query) on host: the
// request line, Host, two Accept lines, Content-type and the empty line,
// each ending with CR LF. No other header line is sent.
std::string HttpRequestText(const std::string& host, const std::string& pathAndQuery);
