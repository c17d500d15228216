#pragma once

#include <optional>
#include <string>

// The program's own texts are Windows-1252 bytes; windows speak UTF-16.
std::wstring Cp1252ToUtf16(const std::string& cp1252);
// Characters without an exact Windows-1252 form become '?': never a
// look-alike letter (no best-fit mapping).
std::string Utf16ToCp1252(const std::wstring& utf16);
// The Windows-1252 text, or nothing when some character has no exact
// Windows-1252 form.
std::optional<std::string> Utf16ToCp1252Exact(const std::wstring& utf16);
// Text in the system's ANSI code page (what arrives from outside).
std::wstring AnsiToUtf16(const std::string& ansi);
