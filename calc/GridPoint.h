#pragma once

// A decoded position: the centre of a locator's subsquare.
// Held in 80-bit extended precision; radians once decoding is done.
struct GridPoint {
    long double Longitude;  // east positive
    long double Latitude;   // north positive
};
