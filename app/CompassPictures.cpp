/*
 * Renders one pointer frame at the requested size and copies it into the picture line by line.
 */
#include "app/CompassPictures.h"

#include <algorithm>

#include "resources/PointerPictures.h"

void CompassPictures::DrawPointer(Picture& picture, int sector, int size, double pivotX, double pivotY, double scale) {
    picture.SetSize(size, size);
    const std::vector<std::uint8_t> frame = RenderPointerFrame(sector, size, pivotX, pivotY, scale);
    const std::size_t row = static_cast<std::size_t>(size) * 3;
    // Frame rows are packed at size * 3 bytes; picture rows start Stride() bytes apart.
    for (int y = 0; y < size; ++y)
        std::copy_n(frame.data() + y * row, row, picture.MutableBits() + static_cast<std::size_t>(y) * picture.Stride());
}
