#pragma once

// A shortcut file loaded back through the shell's own shortcut object, the
// way the shell itself would read it.

#include <string>

struct ShortcutContents {
    std::string target;  // ANSI, as IShellLinkA gives it
    std::string workingFolder;
    std::string description;
    std::string arguments;
    std::string iconPath;
    int iconIndex = 0;
    unsigned hotkey = 0;
    int showCommand = 0;
};

// Throws std::runtime_error when the file cannot be loaded.
ShortcutContents ReadShortcut(const std::wstring& file);
