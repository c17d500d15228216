#pragma once

#include "platform/forms/Picture.h"

// The rotator's needle on the compass: a thin line from the centre with a
// ring near its end, unlike the bearing's pointer in shape, not only in
// colour. Drawn on its own, beneath the pointer, whatever the pointer's
// picture is made of.
//
// Makes the picture size x size, pure white (the colour left out when it is
// shown) but for the needle at azimuth (degrees clockwise from north), which
// turns about (pivotX, pivotY) and is scaled by `scale` from its 96-dpi size.
void DrawRotorNeedle(Picture& picture, int size, double pivotX, double pivotY, double scale, double azimuth);
