/*
 * Keeps pictures as padded 24-bit rows and copies them into 32-bit canvases by writing the pixels
 * directly. The bottom-left pixel serves as the transparent colour, so every pixel of that colour
 * is skipped, wherever it lies in the picture.
 */
#include "platform/forms/Picture.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Handles.h"

BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitCount) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height is how a bitmap header says that the top row comes first.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

void CopyPicture(const PixelCanvas& canvas, const Picture& picture, const RECT& place, const RECT& area,
                 bool highContrast) {
    // Pixel by pixel: the system's transparent copy costs far more under Wine.
    if (picture.Empty() || !canvas.bits) return;
    // GDI batches its drawing; calls still pending must reach the bitmap before its bits are
    // written directly.
    GdiFlush();
    const Rgb key = picture.Pixel(0, picture.Height() - 1);
    // In high contrast a picture is one colour, the system's highlight.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // A COLORREF holds red in its lowest byte, the canvas blue, so the channels are repacked.
    const std::uint32_t solid = (static_cast<std::uint32_t>(GetRValue(highlight)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(highlight)) << 8) | GetBValue(highlight);
    // Clipped to area, picture and canvas at once; with no overlap the start is not below the end
    // and the loops do nothing.
    const int x0 = std::max({area.left, place.left, 0L});
    const int x1 = std::min({area.right, place.left + picture.Width(), static_cast<LONG>(canvas.width)});
    const int y0 = std::max({area.top, place.top, 0L});
    const int y1 = std::min({area.bottom, place.top + picture.Height(), static_cast<LONG>(canvas.height)});
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = canvas.bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width);
        for (int x = x0; x < x1; ++x) {
            const Rgb p = picture.Pixel(x - place.left, y - place.top);
            if (p == key) continue;
            row[x] = highContrast
                         ? solid
                         : (static_cast<std::uint32_t>(p.r) << 16) | (static_cast<std::uint32_t>(p.g) << 8) | p.b;
        }
    }
}

void Picture::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // Rounds the row up to a multiple of four bytes: a width of 5 needs 15 and gets 16.
    stride_ = (width * 3 + 3) & ~3;
    bits_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height), 0);
}

void Picture::Fill(Rgb colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colour);
}
