/*
 * Unpacks the compiled-in land outlines into rings of points and tells whether a place lies on
 * land. The bytes hold differences between successive points, so Decode has to read them strictly
 * in order; it also derives the unit vectors and the coast flags. LandRings decodes a detail on
 * its first request and keeps it, and OnLand counts crossings over those same rings.
 */
#include "resources/LandShapes.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

extern const unsigned char LandData110m[], LandData50m[];
extern const std::size_t LandData110mSize, LandData50mSize;

namespace {

constexpr std::int32_t HalfTurn = 18000, Pole = 9000;

// LEB128 with the sign in the lowest bit.
std::int32_t Number(const unsigned char*& at) {
    // Seven bits a byte, lowest first, up to a byte with its top bit clear: 0xAC 0x02 gives 44 + 2
    // * 128 = 300, even and so 150; 301 would be -151.
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return (value & 1) ? -static_cast<std::int32_t>(value >> 1) - 1 : static_cast<std::int32_t>(value >> 1);
}

bool CoastEdge(std::int32_t lon0, std::int32_t lat0, std::int32_t lon1, std::int32_t lat1) {
    if (lon0 == lon1 && std::abs(lon0) == HalfTurn) return false;  // the cut along 180 degrees
    if (lat0 == lat1 && std::abs(lat0) == Pole) return false;       // along the pole itself
    return true;
}

std::vector<LandRing> Decode(const unsigned char* data, std::size_t size) {
    std::vector<LandRing> rings;
    const unsigned char* at = data;
    const unsigned char* const end = data + size;
    // Not reset between rings: a ring's first point is a difference from the last point of the
    // ring before.
    std::int32_t lon = 0, lat = 0;
    while (at < end) {
        const std::int32_t count = Number(at);
        LandRing ring;
        ring.LonLat.reserve(2 * static_cast<std::size_t>(count));
        ring.Points.reserve(count);
        for (std::int32_t i = 0; i < count; ++i) {
            lon += Number(at);
            lat += Number(at);
            ring.LonLat.push_back(lon);
            ring.LonLat.push_back(lat);
            ring.Points.push_back(UnitVector(lat / 100.0, lon / 100.0));
        }
        ring.Coast.resize(count);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t j = (i + 1) % count;
            ring.Coast[i] = CoastEdge(ring.LonLat[2 * i], ring.LonLat[2 * i + 1], ring.LonLat[2 * j],
                                      ring.LonLat[2 * j + 1]);
        }
        rings.push_back(std::move(ring));
    }
    return rings;
}

}  // namespace

const std::vector<LandRing>& LandRings(LandDetail detail) {
    if (detail == LandDetail::Fine) {
        static const std::vector<LandRing> fine = Decode(LandData50m, LandData50mSize);
        return fine;
    }
    static const std::vector<LandRing> coarse = Decode(LandData110m, LandData110mSize);
    return coarse;
}

bool OnLand(LandDetail detail, double latDeg, double lonDeg) {
    // The remainder brings the longitude into -18000..18000: 190 degrees becomes -17000.
    const double x = std::remainder(lonDeg * 100, 2.0 * HalfTurn), y = latDeg * 100;
    // Longitudes relative to the place's, -180 to 180 degrees (both lie within
    // a half turn of 0, so one turn added or taken off is enough).
    const auto relative = [x](std::int32_t lon) {
        const double d = lon - x;
        return d > HalfTurn ? d - 2 * HalfTurn : d < -HalfTurn ? d + 2 * HalfTurn : d;
    };
    bool inside = false;
    for (const LandRing& ring : LandRings(detail)) {
        const std::size_t n = ring.LonLat.size() / 2;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            // The edge crosses the place's meridian where the relative
            // longitudes change sign less than half a turn apart.
            const double a = relative(ring.LonLat[2 * j]), b = relative(ring.LonLat[2 * i]);
            // Zero counts as not negative, so an outline passing through a corner exactly on the
            // meridian is counted once; differing signs also keep a - b from being 0 below.
            if ((a < 0) == (b < 0) || std::fabs(a - b) >= HalfTurn) continue;
            const double yj = ring.LonLat[2 * j + 1], yi = ring.LonLat[2 * i + 1];
            // a / (a - b) is the share of the edge before the meridian: a = -100, b = 300 gives a
            // quarter of the way from yj to yi.
            if (yj + (yi - yj) * a / (a - b) > y) inside = !inside;
        }
    }
    return inside;
}
