#pragma once

#include <string>

// The program's texts are Windows-1252 bytes; windows speak UTF-16.
std::wstring Widen(const std::string& cp1252);
std::string Narrow(const std::wstring& utf16);
// Text in the system's ANSI code page (what arrives from outside).
std::wstring WidenAnsi(const std::string& ansi);
