#pragma once

#include <cstdint>
#include <vector>

#include "resources/Coverage.h"
#include "resources/LandShapes.h"
#include "resources/MapScene.h"
#include "resources/MapScreen.h"

// The map's layers, each as shares 0..255 of every pixel: what changes with
// locator 1 (land and coast), with the size alone (the disc and its grid),
// with locator 2 (the paths and the mark) and with the minute (night and
// the sun). For the map's own sources.
namespace map_drawing {

// Where a layer is drawn: the centre of the square and the rim's radius in
// pixels, the scale of lines and letters (1 at 96 dpi).
struct MapFrame {
    double centre, rim, scale;
    double Line() const;  // the thin lines' width
};

// The land that the rings wind round, counted from the antipode, and the coast.
void DrawLand(Coverage& c, const Screen& screen, const MapFrame& f, LandDetail detail, const MapScene& scene,
              std::vector<std::uint8_t>& land, std::vector<std::uint8_t>& coast);

// The disc, the halo under the ring labels, and the grid: rings every
// 5000 km with their labels, the rim, ticks every 10 degrees, N, O, S, W.
void DrawGrid(Coverage& c, const MapFrame& f, std::vector<std::uint8_t>& disc, std::vector<std::uint8_t>& halo,
              std::vector<std::uint8_t>& grid);

// The short path, the long path dashed on to the rim, locator 1's dot and
// locator 2's subsquare with a ring round it.
void DrawPath(Coverage& c, const Screen& screen, const MapFrame& f, const MapScene& scene,
              std::vector<std::uint8_t>& path);

// Night at that moment, the point under the sun and its edge.
void DrawNight(Coverage& c, const Screen& screen, const MapFrame& f, const AzimuthalProjection& projection,
               double utcSeconds, std::vector<std::uint8_t>& night, std::vector<std::uint8_t>& sun,
               std::vector<std::uint8_t>& sunEdge);

}  // namespace map_drawing
