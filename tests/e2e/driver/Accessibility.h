#pragma once

// What assistive software sees of the program, and the system settings that
// change how it looks: read and set the way Windows does.

#include <windows.h>

#include <string>
#include <vector>

// The name, role and keyboard shortcut that the system's accessibility layer
// (oleacc, AccessibleObjectFromWindow) gives the window's client object.
struct AccessibleFacts {
    std::wstring name;
    long role;
    std::wstring shortcut;
};
AccessibleFacts AccessibleFactsOf(HWND hwnd);

// Underlined mnemonic characters at all times (on) or only while Alt is held
// (off, what Windows does unless the user asks); for programs started after.
void SetKeyboardCues(bool always);

// The system colours that high contrast uses, as "name=rrggbb".
std::vector<std::string> HighContrastColours();

// Turns high contrast on or off as Windows does: the setting (the registry
// value of the accessibility settings), the colour scheme, and the
// WM_SETTINGCHANGE to every top-level window; returns after the program's
// windows have painted. Wine 8 neither keeps nor reports the setting itself:
// a message hook loads e2e-syshook.dll into the program, which answers its
// SPI_GETHIGHCONTRAST from that registry value.
void SetHighContrast(bool on, HWND appWindow);
