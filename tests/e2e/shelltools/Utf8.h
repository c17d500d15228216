#pragma once

// The tools talk UTF-8 on stdout; Windows speaks UTF-16 and the ANSI code page.

#include <string>

std::string ToUtf8(const std::wstring& text);
std::string AnsiToUtf8(const std::string& text);
std::wstring FromUtf8(const std::string& text);
