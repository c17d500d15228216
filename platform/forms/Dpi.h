#pragma once

#include <windows.h>

// Display scale. Layouts are in pixels at 96 dpi; a window shows them at
// the dpi of the monitor it is on. The calls that tell a window's dpi came
// with later Windows versions: they are looked up by name at run time, and
// without them the system's dpi serves.

constexpr UINT LayoutDpi = 96;

// A length of the 96-dpi layout at this dpi. Every place, size and font
// height is rounded by this one rule, down, so that a text never grows
// faster than the control that holds it (many of the layout's texts fill
// their controls to the last pixel).
inline int Scaled(int length96, UINT dpi) {
    return static_cast<int>(static_cast<long long>(length96) * dpi / LayoutDpi);
}

// Makes the process per-monitor dpi aware (version 2, else version 1,
// else system aware), in case the manifest was not heeded.
void BecomeDpiAware();
// For windows of version 1 awareness: their title bar and menu then scale too.
void ScaleNonClientArea(HWND hwnd);

UINT SystemDpi();
UINT WindowDpi(HWND hwnd);
// The window size for a client area of this size at this dpi.
SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool menu, UINT dpi);
// GetSystemMetrics at this dpi.
int SystemMetric(int index, UINT dpi);
