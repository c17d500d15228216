#include "platform/forms/Text.h"

#include <windows.h>

namespace {
constexpr UINT Windows1252 = 1252;
}

static std::wstring ToUtf16(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::wstring Widen(const std::string& cp1252) { return ToUtf16(Windows1252, cp1252); }

std::wstring WidenAnsi(const std::string& ansi) { return ToUtf16(CP_ACP, ansi); }

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(Windows1252, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(Windows1252, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}
