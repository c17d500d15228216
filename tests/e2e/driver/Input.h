#pragma once

// Real input through SendInput, as from a keyboard and a mouse: the program
// sees WM_KEYDOWN, WM_CHAR and WM_KEYUP in their natural order, so its
// key-release handlers run after the text has changed.
//
// Every call returns only after the program's thread has taken and handled
// the events (WaitUntilInputHandled in ProgramHook.h).

#include <windows.h>

#include <string>

// Makes top the foreground window and, if focus is given, focuses it.
void BringToFront(HWND top, HWND focus);

void TypeText(const std::wstring& text, DWORD appThread);

// Presses one key combination such as "space", "shift+tab", "alt+f4",
// "ctrl+v", "left", "f10", "a".
void PressKeys(const std::string& combination, DWORD appThread);

// Presses (down) or lets go of (up) one key alone, such as "alt": what
// the program shows while a key is held.
void HoldKey(const std::string& name, bool down, DWORD appThread);

// A left click at a screen point, with the pointer moved there first.
void ClickAt(POINT screen, DWORD appThread);
// The pointer moved to a screen point, no button pressed.
void MoveTo(POINT screen, DWORD appThread);
