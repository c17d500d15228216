#pragma once

// Reading a standard message box (#32770) of the program: its text, which of
// the system's icons it shows, and its buttons.

#include <windows.h>

#include <string>
#include <vector>

struct BoxButton {
    int id;
    std::wstring text;
    bool isDefault;
};

struct MessageBoxInfo {
    std::wstring text;
    std::string icon;  // "exclamation", "hand", "question", "asterisk", "none" or "unknown"
    std::vector<BoxButton> buttons;
};

MessageBoxInfo ReadMessageBox(HWND box);
