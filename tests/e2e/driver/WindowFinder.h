#pragma once

// Finding the program's windows and controls, and reading them across the
// process boundary (with time limits, so a hung program cannot hang the driver).

#include <windows.h>

#include <string>

constexpr UINT kMessageTimeoutMs = 2000;

// A top-level window with exactly this title: of process pid when pid is not
// 0, a visible one before a hidden one. nullptr when there is none.
HWND FindTopLevel(const std::wstring& title, DWORD pid);
HWND RequireTopLevel(const std::wstring& title, DWORD pid);

// The child window (at any depth) with this control ID in any top-level
// window of process pid (all processes when pid is 0).
HWND FindControl(int id, DWORD pid);
HWND RequireControl(int id, DWORD pid);

// A visible top-level window of this class (any case) of process pid, or
// nullptr: a dialog box (#32770), a popup menu (#32768), a tooltip.
HWND FindShownOfClass(const wchar_t* windowClass, DWORD pid);

std::wstring TextOf(HWND hwnd);
std::wstring ClassOf(HWND hwnd);

// The window's place and size in its top-level window's client coordinates.
RECT RectInTopLevelClient(HWND hwnd);
RECT ScreenRectOf(HWND hwnd);

// One sent message answered: the window's thread has come back to its
// message loop. False when it did not answer within timeoutMs.
bool RoundTrip(HWND hwnd, UINT timeoutMs = kMessageTimeoutMs);
