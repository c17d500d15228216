#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/forms/Layout.h"

// The header of a top-down, uncompressed bitmap of that size and depth.
BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitCount);

// A bitmap in memory, 8-bit RGB, rows top-down. Empty until it is sized.
class Picture {
public:
    bool Empty() const { return width_ == 0 || height_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Resizing to the size it already has changes nothing; otherwise the new
    // area is black.
    void SetSize(int width, int height);
    void Fill(Rgb colour);
    Rgb Pixel(int x, int y) const {
        const std::uint8_t* p = &bits_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 3];
        return Rgb{p[2], p[1], p[0]};
    }
    void SetPixel(int x, int y, Rgb colour) {
        std::uint8_t* p = &bits_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 3];
        p[0] = colour.b;
        p[1] = colour.g;
        p[2] = colour.r;
    }
    std::uint8_t* MutableBits() { return bits_.data(); }  // BGR, 4-byte aligned rows
    int Stride() const { return stride_; }

private:
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<std::uint8_t> bits_;
};

// The pixels of an off-screen surface: 32 bits each, 0x00RRGGBB, rows
// top-down without gaps.
struct PixelCanvas {
    std::uint32_t* bits;
    int width, height;
};

// Copies the picture's pixels, but those of the colour of its bottom-left
// pixel, into the canvas with its top-left corner at place's, inside area;
// in high contrast all of them in the system's highlight colour.
void CopyPicture(const PixelCanvas& canvas, const Picture& picture, const RECT& place, const RECT& area,
                 bool highContrast);

