#include "platform/forms/Picture.h"

void Picture::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    stride_ = (width * 3 + 3) & ~3;
    bits_.assign(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height), 0);
}

void Picture::Fill(Rgb colour) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colour);
}

Rgb Picture::Pixel(int x, int y) const {
    const std::uint8_t* p = &bits_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 3];
    return Rgb{p[2], p[1], p[0]};
}

void Picture::SetPixel(int x, int y, Rgb colour) {
    std::uint8_t* p = &bits_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x) * 3];
    p[0] = colour.b;
    p[1] = colour.g;
    p[2] = colour.r;
}
