#pragma once

// Pixels of an area of the screen, as the user sees them.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0x00RRGGBB, row by row from the top

    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

inline int Red(uint32_t c) { return (c >> 16) & 0xFF; }
inline int Green(uint32_t c) { return (c >> 8) & 0xFF; }
inline int Blue(uint32_t c) { return c & 0xFF; }

Pixels CaptureScreen(const RECT& screenRect);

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
