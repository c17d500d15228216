#include "platform/forms/Picture.h"

#include <stdexcept>

#include "platform/Handles.h"

BITMAPINFO TopDownBitmapInfo(int width, int height, WORD bitCount) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = bitCount;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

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

void PictureList::LoadStrip(int resourceId, int frameSize, Rgb transparent) {
    const BitmapHandle bmp(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bmp) throw std::runtime_error("Bild nicht gefunden");
    BITMAP info{};
    GetObjectW(bmp.Get(), sizeof info, &info);
    strip_.SetSize(info.bmWidth, info.bmHeight);
    BITMAPINFO bi = TopDownBitmapInfo(info.bmWidth, info.bmHeight, 24);
    {
        const WindowDc screen(nullptr);
        GetDIBits(screen.Get(), bmp.Get(), 0, static_cast<UINT>(info.bmHeight), strip_.MutableBits(), &bi,
                  DIB_RGB_COLORS);
    }
    size_ = frameSize;
    count_ = info.bmWidth / frameSize;
    mask_.assign(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight), false);
    for (int y = 0; y < info.bmHeight; ++y) {
        for (int x = 0; x < info.bmWidth; ++x)
            mask_[static_cast<std::size_t>(y) * info.bmWidth + x] = !(strip_.Pixel(x, y) == transparent);
    }
}

void PictureList::Draw(Picture& target, int x, int y, int index) const {
    if (index < 0 || index >= count_) return;
    for (int row = 0; row < size_; ++row) {
        for (int col = 0; col < size_; ++col) {
            const int sx = index * size_ + col;
            if (!mask_[static_cast<std::size_t>(row) * strip_.Width() + sx]) continue;
            const int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
            target.SetPixel(tx, ty, strip_.Pixel(sx, row));
        }
    }
}
