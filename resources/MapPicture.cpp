#include "resources/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/MapLayers.h"

namespace {

using namespace map_drawing;

// Below this size the coarse land; above it each pixel is small enough for the fine.
constexpr int FineFromSize = 800;

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned share) {
    if (share == 0) return under;
    if (share == 255) return over;
    // Red and blue side by side, then green; x / 255 as (x + 1 + (x >> 8)) >> 8.
    const std::uint32_t keep = 255 - share;
    std::uint32_t rb = (under & 0xFF00FF) * keep + (over & 0xFF00FF) * share + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t g = (under & 0xFF00) * keep + (over & 0xFF00) * share + 0x8000;
    g = ((g + (g >> 8)) >> 8) & 0xFF00;
    return rb | g;
}

// Eight shares at once, to pass over runs of pixels with nothing to blend.
std::uint64_t Eight(const std::uint8_t* shares) {
    std::uint64_t v;
    std::memcpy(&v, shares, sizeof v);
    return v;
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double share) {
    return Blend(a, b, static_cast<unsigned>(std::lround(std::clamp(share, 0.0, 1.0) * 255)));
}

}  // namespace

MapColours StandardMapColours() {
    return {0xFFFFFF, 0xCFE4F5, 0xD9E6B8, 0x56704A, 0x14244F, 0x4A5A6A, 0xFFFFFF, 0xC8102E, 0xFFC400, 0x7A4E00, 0.38};
}

MapColours HighContrastMapColours(std::uint32_t window, std::uint32_t windowText, std::uint32_t highlight) {
    const std::uint32_t land = Mix(window, windowText, 0.25);
    return {window, window, land, windowText, windowText, windowText, window, highlight, highlight, windowText, 0.35};
}

MapPicture::MapPicture(int size, double scale, const MapColours& colours)
    : MapPicture(size, scale, colours, size >= FineFromSize ? LandDetail::Fine : LandDetail::Coarse) {}

MapPicture::MapPicture(int size, double scale, const MapColours& colours, LandDetail detail)
    : size_(size), scale_(scale), colours_(colours), detail_(detail), coverage_(size, size) {
    centre_ = size / 2.0;
    // Room round the rim for the ticks and the letters.
    rim_ = centre_ - std::min(20 * scale, size * 0.12);
    pixels_.assign(static_cast<std::size_t>(size) * size, colours.Outside);
}

void MapPicture::Place(double distanceKm, double bearingDeg, double& x, double& y) const {
    const Point at = PlaceOnMap(centre_, rim_, distanceKm, bearingDeg);
    x = at.x;
    y = at.y;
}

void MapPicture::Draw(const MapScene& scene, double utcSeconds) {
    // Land and coast are kept while locator 1 stays, the grid for the
    // picture's life: a new locator 2 draws only its paths again.
    const bool newCentre =
        land_.empty() || scene.CentreLatDeg != scene_.CentreLatDeg || scene.CentreLonDeg != scene_.CentreLonDeg;
    scene_ = scene;
    const AzimuthalProjection projection(scene.CentreLatDeg, scene.CentreLonDeg);
    const Screen screen(projection, centre_, rim_);
    const MapFrame frame{centre_, rim_, scale_};
    if (newCentre) DrawLand(coverage_, screen, frame, detail_, scene, land_, coast_);
    if (disc_.empty()) DrawGrid(coverage_, frame, disc_, halo_, grid_);
    DrawPath(coverage_, screen, frame, scene, path_);
    Compose();
    SetTime(utcSeconds);
}

void MapPicture::Compose() {
    // Day and night pictures of everything but the night's outline: the
    // minute's picture is a blend of the two.
    const std::size_t count = static_cast<std::size_t>(size_) * size_;
    day_.resize(count);
    dark_.resize(count);
    if (frame_.empty()) {
        // What the grid makes of each pixel, kept with it: 0 inside the disc
        // and clear of the grid, 1 outside it and clear, 2 anything else.
        frame_.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            frame_[i] = (grid_[i] | halo_[i]) != 0 ? 2 : disc_[i] == 255 ? 0 : disc_[i] == 0 ? 1 : 2;
    }
    const unsigned nightShare = static_cast<unsigned>(std::lround(std::clamp(colours_.NightStrength, 0.0, 1.0) * 255));
    // Land and sea by the land's share, lit and unlit.
    std::uint32_t litOf[256], unlitOf[256];
    for (unsigned share = 0; share < 256; ++share) {
        litOf[share] = Blend(colours_.Sea, colours_.Land, share);
        unlitOf[share] = Blend(litOf[share], colours_.Night, nightShare);
    }
    const std::uint8_t *land = land_.data(), *coast = coast_.data(), *path = path_.data(), *frame = frame_.data();
    std::uint32_t *day = day_.data(), *dark = dark_.data();
    const auto pixel = [&](std::size_t i) {
        if (frame[i] == 1 && (coast[i] | path[i]) == 0) {
            day[i] = dark[i] = colours_.Outside;
            return;
        }
        std::uint32_t lit = litOf[land[i]], unlit = unlitOf[land[i]];
        if ((coast[i] | path[i] | frame[i]) != 0) {
            for (std::uint32_t* p : {&lit, &unlit}) {
                std::uint32_t v = Blend(*p, colours_.Coast, coast[i]);
                v = Blend(colours_.Outside, v, disc_[i]);
                v = Blend(v, colours_.Halo, halo_[i]);
                v = Blend(v, colours_.Grid, grid_[i]);
                *p = Blend(v, colours_.Path, path[i]);
            }
        }
        day[i] = lit;
        dark[i] = unlit;
    };
    std::size_t i = 0;
    constexpr std::uint64_t AllOutside = 0x0101010101010101;  // eight pixels of frame 1
    for (; i + 8 <= count; i += 8) {
        const std::uint64_t frames = Eight(frame + i), over = Eight(coast + i) | Eight(path + i);
        if (over == 0 && frames == 0) {  // eight pixels of land and sea alone
            for (std::size_t k = i; k < i + 8; ++k) {
                day[k] = litOf[land[k]];
                dark[k] = unlitOf[land[k]];
            }
        } else if (over == 0 && frames == AllOutside) {
            std::fill(day + i, day + i + 8, colours_.Outside);
            std::fill(dark + i, dark + i + 8, colours_.Outside);
        } else {
            for (std::size_t k = i; k < i + 8; ++k) pixel(k);
        }
    }
    for (; i < count; ++i) pixel(i);
}

void MapPicture::SetTime(double utcSeconds) {
    if (day_.empty()) return;
    const AzimuthalProjection projection(scene_.CentreLatDeg, scene_.CentreLonDeg);
    const Screen screen(projection, centre_, rim_);
    DrawNight(coverage_, screen, MapFrame{centre_, rim_, scale_}, projection, utcSeconds, night_, sun_, sunEdge_);
    const std::size_t count = day_.size();
    const auto pixel = [&](std::size_t i) {
        std::uint32_t p = Blend(day_[i], dark_[i], night_[i]);
        if (sun_[i] | sunEdge_[i]) p = Blend(Blend(p, colours_.Sun, sun_[i]), colours_.SunEdge, sunEdge_[i]);
        pixels_[i] = p;
    };
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // Eight pixels all in the day or all in the night, clear of the sun: copied.
        const std::uint64_t night = Eight(&night_[i]);
        if ((night == 0 || night == ~std::uint64_t{0}) && (Eight(&sun_[i]) | Eight(&sunEdge_[i])) == 0) {
            const std::uint32_t* from = night == 0 ? &day_[i] : &dark_[i];
            for (int k = 0; k < 8; ++k) pixels_[i + k] = from[k];
            continue;
        }
        for (std::size_t k = i; k < i + 8; ++k) pixel(k);
    }
    for (; i < count; ++i) pixel(i);
}

std::vector<std::uint8_t> BitmapFile(const std::vector<std::uint32_t>& pixels, int width, int height) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> file(54 + imageBytes, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, imageBytes, 4);
    put(38, 3780, 4);  // 96 dpi
    put(42, 3780, 4);
    for (int row = 0; row < height; ++row) {
        std::uint8_t* out = &file[54 + static_cast<std::size_t>(height - 1 - row) * rowBytes];
        for (int col = 0; col < width; ++col) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(row) * width + col];
            out[3 * col] = static_cast<std::uint8_t>(p);
            out[3 * col + 1] = static_cast<std::uint8_t>(p >> 8);
            out[3 * col + 2] = static_cast<std::uint8_t>(p >> 16);
        }
    }
    return file;
}
