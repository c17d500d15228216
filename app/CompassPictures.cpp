#include "app/CompassPictures.h"

#include <algorithm>

#include "resources/PointerPictures.h"
#include "resources/resource.h"

void CompassPictures::DrawPointer(Picture& picture, int sector, int size, double pivotX, double pivotY, double scale) {
    picture.SetSize(size, size);
    if (size == PointerFrameSize && pivotX == PointerPivotX && pivotY == PointerPivotY && scale == 1.0) {
        // Loaded when the first pointer is drawn, not at start-up.
        if (strip_.Count() == 0) strip_.LoadStrip(IDB_COMPASS, PointerFrameSize, White);
        // Drawing through the mask leaves every other pixel as it was: the
        // previous pointer goes first.
        picture.Fill(White);
        strip_.CopyFrame(picture, 0, 0, sector);
        return;
    }
    const std::vector<std::uint8_t> frame = RenderPointerFrame(sector, size, pivotX, pivotY, scale);
    const std::size_t row = static_cast<std::size_t>(size) * 3;
    for (int y = 0; y < size; ++y)
        std::copy_n(frame.data() + y * row, row, picture.MutableBits() + static_cast<std::size_t>(y) * picture.Stride());
}
