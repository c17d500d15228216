#pragma once

#include <string>

#include "resources/Coverage.h"

// The map's letters and figures, drawn as strokes: "0", "1", "5", "K", "m",
// "N", "O", "S", "W" and the space. For the map's own sources.
namespace map_drawing {

double TextWidth(const std::string& text, double height);

// Text with its top left corner at (x, y), `height` high, in lines `width`
// wide; with round joins for a halo, whose wide lines would show their
// square corners.
void DrawText(Coverage& c, const std::string& text, double x, double y, double height, double width,
              bool roundJoins = false);

}  // namespace map_drawing
