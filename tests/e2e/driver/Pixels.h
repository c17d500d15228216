#pragma once

// Pixels from the screen, as the user sees them, from GDI drawing and from BMP files.

#include <windows.h>

#include <string>

#include "PixelArray.h"

// What the screen shows of a window's area, once the window's program has
// shown what it drew: Wine keeps a program's drawing in a surface of the
// program's own and copies it to the screen when the program's thread finds
// its queue empty. So the capture has the window's thread paint what it has
// not painted yet, then waits until that thread has found its queue empty
// (with a deadline); a window of the driver itself is read at once.
Pixels CaptureScreen(HWND shownBy, const RECT& screenRect);

// Draws with draw(dc) into a width x height picture that starts as background.
template <typename Draw>
Pixels RenderPixels(int width, int height, uint32_t background, Draw draw);

void WriteBmp(const Pixels& pixels, const std::wstring& path);
// Reads an uncompressed 24- or 32-bit BMP file.
Pixels ReadBmp(const std::wstring& path);
// The part x,y,width,height of a picture.
Pixels Crop(const Pixels& pixels, int x, int y, int width, int height);

// Implementation detail of RenderPixels.
Pixels RenderWith(int width, int height, uint32_t background, void (*draw)(HDC, void*), void* context);

template <typename Draw>
Pixels RenderPixels(int width, int height, uint32_t background, Draw draw) {
    return RenderWith(
        width, height, background, [](HDC dc, void* ctx) { (*static_cast<Draw*>(ctx))(dc); }, &draw);
}
