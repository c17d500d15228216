#include "calc/Compass.h"

int CompassSector(long double bearingDeg) {
    // Every threshold is tested, in ascending order; the last that the
    // bearing exceeds decides. A bearing equal to a threshold does not pass.
    int k = 0;
    for (int j = 0; j < CompassSectorCount - 1; ++j) {
        if (bearingDeg > 10 * j + 5) k = j + 1;
    }
    return k;
}
