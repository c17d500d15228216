#pragma once

#include <string>

// The full path of the running program's .exe, however long.
// Raises std::runtime_error when Windows cannot tell it.
std::string RunningExePath();
