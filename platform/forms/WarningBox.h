#pragma once

#include <windows.h>

#include <string>

// The modal warning box: caption "Warnung" (or the one given), the
// exclamation icon, the message word-wrapped, one OK button that is default
// and cancel.
void ShowWarning(HWND owner, const std::string& message, const char* caption = "Warnung");
