/*
 * Turns protocol lines into fields and back, and converts text, numbers and bytes between their
 * forms. SplitFields undoes the escapes JoinFields writes, so the two must change together.
 * ParseHexBytes sends its digit pairs through ParseInt, so bad digits end in the same DriverError
 * as a bad number. The functions share no state.
 */
#include "Text.h"

#include <windows.h>

#include <cstdio>

#include "DriverError.h"

std::vector<std::string> SplitFields(const std::string& line) {
    // Starting with one field means n tabs give n + 1 fields, and an empty line gives one empty
    // field.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char e = line[++i];
            // An unknown escape yields its own character, which is also how a doubled backslash
            // becomes one. A lone backslash at the end of the line is kept.
            fields.back() += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
        } else if (c != '\r' && c != '\n') {
            fields.back() += c;
        }
    }
    return fields;
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) {
        if (f) line += '\t';
        for (char c : fields[f]) {
            switch (c) {
                case '\\':
                    line += "\\\\";
                    break;
                case '\t':
                    line += "\\t";
                    break;
                case '\n':
                    line += "\\n";
                    break;
                case '\r':
                    line += "\\r";
                    break;
                case '\0':
                    line += "\\0";
                    break;
                default:
                    line += c;
            }
        }
    }
    return line;
}

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. The explicit length keeps zero characters inside the text and
    // counts no terminator; the API rejects length 0, hence the early return.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string s(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), s.data(), n, nullptr, nullptr);
    return s;
}

long long ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        // Base 0 lets the prefix choose the base: "0x1F" gives 31. For "12ab" used is 2 of 4
        // characters, so it is refused.
        long long v = std::stoll(text, &used, 0);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw DriverError("not a number: '" + text + "'");
}

std::string HexBytes(const void* data, size_t size) {
    std::string hex;
    const auto* p = static_cast<const unsigned char*>(data);
    char buf[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", p[i]);
        hex += buf;
    }
    return hex;
}

std::vector<unsigned char> ParseHexBytes(const std::string& hex) {
    if (hex.size() % 2) throw DriverError("odd number of hex digits");
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(ParseInt("0x" + hex.substr(i, 2))));
    }
    return bytes;
}
