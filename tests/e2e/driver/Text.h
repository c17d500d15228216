#pragma once

// The driver's line protocol and its text conversions.
//
// A request is one line "command<TAB>arg<TAB>arg..."; an answer is one line
// "ok<TAB>field..." or "err<TAB>message". Inside a field, backslash, tab,
// newline, carriage return and the zero character are written \\ \t \n \r \0,
// so any text fits on a line. Texts are UTF-8 on the pipe and UTF-16 towards Windows.

#include <string>
#include <vector>

std::vector<std::string> SplitFields(const std::string& line);
std::string JoinFields(const std::vector<std::string>& fields);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// Whole-string number parsing (decimal, or hex with 0x); throws DriverError.
long long ParseInt(const std::string& text);
std::string HexBytes(const void* data, size_t size);
std::vector<unsigned char> ParseHexBytes(const std::string& hex);
