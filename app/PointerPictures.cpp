/*
 * Draws the pointer for one sector on a white square: straight from the bitmap strip at its own
 * size, otherwise by copying the nearest frame pixel for each target pixel.
 */
#include "app/PointerPictures.h"

#include <cmath>

#include "app/MainWindow_layout.h"
#include "resources/resource.h"

void PointerPictures::Draw(Picture& picture, int sector, int size, double pivotX, double pivotY, double scale) {
    picture.SetSize(size, size);
    picture.Fill(White);
    if (size == main_window::PointerSize && scale == 1.0) {
        // The pictures are loaded when the first pointer is drawn, not at start-up.
        if (strip_.Count() == 0) strip_.LoadStrip(IDB_COMPASS, main_window::PointerSize, White);
        strip_.Draw(picture, 0, 0, sector);
        return;
    }
    // Each pixel from the strip's frame, sampled about the pivot.
    if (strip_.Count() == 0) strip_.LoadStrip(IDB_COMPASS, main_window::PointerSize, White);
    Picture frame;
    frame.SetSize(main_window::PointerSize, main_window::PointerSize);
    frame.Fill(White);
    strip_.Draw(frame, 0, 0, sector);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The frame's pivot is (31.5, 32.5): with pivotX 48 and scale 1.5, x = 60 gives 12.5 /
            // 1.5 + 31.5 = 39.83, so column 39.
            const int fx = static_cast<int>(std::floor((x + 0.5 - pivotX) / scale + 31.5));
            const int fy = static_cast<int>(std::floor((y + 0.5 - pivotY) / scale + 32.5));
            // Pixels that map outside the frame stay white.
            if (fx < 0 || fy < 0 || fx >= frame.Width() || fy >= frame.Height()) continue;
            picture.SetPixel(x, y, frame.Pixel(fx, fy));
        }
    }
}
