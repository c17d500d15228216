#pragma once

// Which compass pointers a picture of the compass shows.
//
// At 96 dpi the picture is 64 x 64, and pointer k is the north pointer (apex
// at column 31 of row 6, base on row 30 from column 22 to 40) turned 10k
// degrees clockwise about the centre of pixel 31,32. At other scales the
// pointer is that one scaled by `scale` about the point it turns about, which
// lies at (pivotX, pivotY) in the picture (pixel i covers [i, i+1)).
//
// A pointer counts as shown when nearly all pixels well inside the outer half
// of its triangle are the pointer blue; neighbouring pointers share most of
// the inner half. Blue pixels outside every shown pointer are counted as
// stray, so a pointer left over shows up.

#include <vector>

#include "PixelArray.h"

struct CompassReading {
    std::vector<int> sectors;  // 0..35; picture 36 is the same as 0
    int bluePixels = 0;
    int strayPixels = 0;
};

CompassReading ReadCompass(const Pixels& picture, double pivotX = 31.5, double pivotY = 32.5, double scale = 1.0);
