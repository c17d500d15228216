#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms/Layout.h"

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
    Rgb Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgb colour);
    const std::uint8_t* Bits() const { return bits_.data(); }  // BGR, 4-byte aligned rows
    std::uint8_t* MutableBits() { return bits_.data(); }
    int Stride() const { return stride_; }

private:
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<std::uint8_t> bits_;
};
