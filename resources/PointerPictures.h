#pragma once

// The compass pointer pictures, drawn at any size.
//
// Frame k (0..36) shows the north pointer turned 10k degrees clockwise: 0 and
// 36 point north, 9 east, 18 south, 27 west. At 96 dpi a frame is 64 x 64,
// with the apex in pixel (31, 6), the base on row 30 from column 22 to 40, and
// the pointer turning about the centre of pixel (31, 32). Pure white is the
// transparent colour: no pointer pixel is ever pure white.
//
// Coordinates are continuous: pixel (col c, row r) covers [c, c+1) x [r, r+1).

#include <cstdint>
#include <vector>

constexpr int PointerFrameCount = 37;

// The 96-dpi frame: its size and the point the pointer turns about.
constexpr int PointerFrameSize = 64;
constexpr double PointerPivotX = 31.5, PointerPivotY = 32.5;

// Frame `sector` as size x size pixels, 3 bytes each in the order blue, green,
// red, rows from the top, no padding. The pointer is the 96-dpi one scaled by
// `scale` about the pivot (pivotX, pivotY); everything else is white.
std::vector<std::uint8_t> RenderPointerFrame(int sector, int size, double pivotX, double pivotY, double scale);
