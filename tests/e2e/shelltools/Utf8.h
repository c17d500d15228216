#pragma once

// The tools talk UTF-8 on stdout; Windows speaks UTF-16.

#include <string>

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);
