#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/Azimuthal.h"
#include "resources/Coverage.h"
#include "resources/LandShapes.h"
#include "resources/MapScene.h"

// The map round locator 1: azimuthal equidistant on the calculation's sphere,
// land and coast, distance rings every 5000 km, bearing ticks with N, O, S,
// W, the short path to locator 2 and the long path on to the rim, locator 2's
// subsquare, and night with the point under the sun.
//
// Drawn in one go for a new scene, and again for the night alone when only
// the time moves on. The layers are drawn in resources/MapLayers.cpp; what
// depends only on locator 1 or on the size is kept from one scene to the next.

// Colours as 0xRRGGBB.
struct MapColours {
    std::uint32_t Outside, Sea, Land, Coast, Night;
    std::uint32_t Grid;  // rings, rim, ticks, letters and labels
    std::uint32_t Halo;  // round the labels
    std::uint32_t Path;  // both paths, locator 1's dot and locator 2's subsquare
    std::uint32_t Sun, SunEdge;
    double NightStrength;  // how far night pulls the land and sea towards Night, 0..1
};

MapColours StandardMapColours();
// From the system colours of a high-contrast scheme: the window's
// background and text, and the highlight.
MapColours HighContrastMapColours(std::uint32_t window, std::uint32_t windowText, std::uint32_t highlight);

class MapPicture {
public:
    // A square picture `size` pixels wide; `scale` sizes lines and letters
    // (1 at 96 dpi). The land's detail follows the size unless given.
    MapPicture(int size, double scale, const MapColours& colours);
    MapPicture(int size, double scale, const MapColours& colours, LandDetail detail);

    void Draw(const MapScene& scene, double utcSeconds);
    // Night and the sun moved on; the rest as drawn.
    void SetTime(double utcSeconds);

    int Size() const { return size_; }
    // 0x00RRGGBB, rows from the top.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

    // Where a distance and bearing from the centre fall, in pixel coordinates
    // (pixel (c, r) covers [c, c+1) x [r, r+1)).
    void Place(double distanceKm, double bearingDeg, double& x, double& y) const;
    double CentreX() const { return centre_; }
    double CentreY() const { return centre_; }
    double RimRadius() const { return rim_; }

    // The land and night shares of each pixel (0..255), as drawn.
    const std::vector<std::uint8_t>& LandShares() const { return land_; }
    const std::vector<std::uint8_t>& NightShares() const { return night_; }
    LandDetail Detail() const { return detail_; }

private:
    void Compose();

    int size_;
    double scale_, centre_, rim_;
    MapColours colours_;
    LandDetail detail_;
    MapScene scene_{};
    Coverage coverage_;
    std::vector<std::uint8_t> land_, coast_, disc_, grid_, halo_, path_, night_, sun_, sunEdge_;
    std::vector<std::uint8_t> frame_;  // what the grid makes of each pixel (Compose)
    std::vector<std::uint32_t> day_, dark_, pixels_;
};

// The picture as a Windows bitmap file (24 bits, bottom-up).
std::vector<std::uint8_t> BitmapFile(const std::vector<std::uint32_t>& pixels, int width, int height);
