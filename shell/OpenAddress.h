#pragma once

#include <windows.h>

#include <string>

// Hands a web address (or any document) to the desktop's default handler,
// with owner as the parent of anything the shell shows. Whether that
// worked is not reported.
void OpenAddress(HWND owner, const std::string& address);
