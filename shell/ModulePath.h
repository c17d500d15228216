#pragma once

#include <string>

// The full path of the running program's .exe, however long, in UTF-16:
// the program may live in a folder the ANSI code page cannot spell.
// Raises std::runtime_error when Windows cannot tell it.
std::wstring RunningExePath();
