/*
 * Converts between UTF-16 and byte texts through the Windows conversion calls. Both helpers call
 * twice, first for the length and then for the text, and pass explicit lengths, so no terminator
 * is counted and embedded zeros survive.
 */
#include "platform/forms/Text.h"

#include <windows.h>

namespace {

constexpr UINT Windows1252 = 1252;

std::wstring ToUtf16(UINT codePage, const std::string& text) {
    // The system call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// Without WC_NO_BEST_FIT_CHARS, "Ā" would become "A" and full-width "Ｊ" a "J".
std::string ToCp1252(const std::wstring& text, BOOL* usedDefault) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n =
        WideCharToMultiByte(Windows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", usedDefault);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(Windows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, out.data(), n, "?", usedDefault);
    return out;
}

}  // namespace

std::wstring Cp1252ToUtf16(const std::string& cp1252) { return ToUtf16(Windows1252, cp1252); }

std::wstring AnsiToUtf16(const std::string& ansi) { return ToUtf16(CP_ACP, ansi); }

std::string Utf16ToCp1252(const std::wstring& utf16) { return ToCp1252(utf16, nullptr); }

std::optional<std::string> Utf16ToCp1252Exact(const std::wstring& utf16) {
    // Must start as FALSE: for empty text ToCp1252 returns without touching it.
    BOOL usedDefault = FALSE;
    std::string text = ToCp1252(utf16, &usedDefault);
    // A genuine "?" in the input does not set the flag, so it passes as exact.
    if (usedDefault) return std::nullopt;
    return text;
}
