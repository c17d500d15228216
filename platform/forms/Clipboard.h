#pragma once

#include <windows.h>

#include <string>

// Puts the text on the clipboard as Unicode text, in place of whatever was
// there; owner is the window that owns the clipboard's contents from then
// on. Raises std::runtime_error when the clipboard cannot be had (another
// program holds it open).
void CopyTextToClipboard(HWND owner, const std::wstring& text);
