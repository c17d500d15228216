#pragma once

#include "platform/forms/Picture.h"

// The compass pointers: picture k shows the pointer turned 10k degrees
// clockwise (0 and 36 north, 9 east), drawn at the size of the display
// scale; at 96 dpi exactly the committed strip resources/compass.bmp.
class CompassPictures {
public:
    // Makes the picture size x size, pure white (the colour left out when
    // it is shown) but for pointer k, which turns about (pivotX, pivotY) and
    // is scaled by `scale` from its 96-dpi size.
    void DrawPointer(Picture& picture, int sector, int size, double pivotX, double pivotY, double scale);
};
