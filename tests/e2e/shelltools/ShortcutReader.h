#pragma once

// A shortcut file loaded back through the shell's own shortcut object, the
// way the shell itself would read it.

#include <string>

struct ShortcutContents {
    std::wstring target;  // the path of its item ID list
    std::wstring workingFolder;
    std::wstring description;
    std::wstring arguments;
    std::wstring iconPath;
    int iconIndex = 0;
    unsigned hotkey = 0;
    int showCommand = 0;
};

// Throws std::runtime_error when the file cannot be loaded.
ShortcutContents ReadShortcut(const std::wstring& file);
