#include "platform/forms/Text.h"

#include <windows.h>

namespace {
constexpr UINT Windows1252 = 1252;
}

std::wstring Widen(const std::string& cp1252) {
    if (cp1252.empty()) return {};
    const int n = MultiByteToWideChar(Windows1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(Windows1252, 0, cp1252.data(), static_cast<int>(cp1252.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(Windows1252, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(Windows1252, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}
