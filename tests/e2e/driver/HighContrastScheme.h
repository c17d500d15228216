#pragma once

// The colours of Windows' "High Contrast Black" scheme that the program
// uses, shared by the driver (which reports them) and e2e-syshook.dll (which
// sets them in the program: Wine keeps each process's system colours apart,
// so SetSysColors in the driver would not reach the program).

#include <windows.h>

struct SchemeColour {
    int index;
    const char* name;
    COLORREF colour;
};

inline constexpr SchemeColour kHighContrastScheme[] = {
    {COLOR_WINDOW, "window", RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, "windowtext", RGB(255, 255, 255)},
    {COLOR_BTNFACE, "btnface", RGB(0, 0, 0)},
    {COLOR_BTNTEXT, "btntext", RGB(255, 255, 255)},
    {COLOR_HOTLIGHT, "hotlight", RGB(255, 255, 0)},
    {COLOR_HIGHLIGHT, "highlight", RGB(26, 235, 255)},
    {COLOR_HIGHLIGHTTEXT, "highlighttext", RGB(0, 0, 0)},
    {COLOR_GRAYTEXT, "graytext", RGB(63, 242, 63)},
    {COLOR_MENU, "menu", RGB(0, 0, 0)},
    {COLOR_MENUTEXT, "menutext", RGB(255, 255, 255)},
    {COLOR_MENUBAR, "menubar", RGB(0, 0, 0)},
    {COLOR_MENUHILIGHT, "menuhilight", RGB(26, 235, 255)},
};
inline constexpr int kHighContrastSchemeSize = sizeof kHighContrastScheme / sizeof kHighContrastScheme[0];

// Posted to the program's main window: e2e-syshook.dll's message hook puts
// the scheme in place (wParam 1) or the colours from before (0) and then
// sets the event.
inline constexpr const wchar_t* kSchemeMessage = L"GitterpeilTests.HighContrastScheme";
inline constexpr const wchar_t* kSchemeDoneEvent = L"GitterpeilTests.HighContrastSchemeDone";
