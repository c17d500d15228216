// map-bench: how long the map takes to draw, natively.
//
//   full redraw (a new result): 512 and 1024 px, at both land details, a
//     new locator 1 (everything drawn) and a new locator 2 alone (the land
//     and the grid kept)
//   minute update (night and sun moved on): against the same night shaded
//     the plain way, by taking every pixel of the disc back onto the sphere
//     and asking which side of the sun it is on; runs alternate, and the
//     ratio is of the medians
//
// Times are the thread's CPU time (other work on the machine disturbs them
// less than wall-clock time would); each figure is a median over RUNS.
//
// Usage: map-bench [RUNS]   (default 21)

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc/Azimuthal.h"
#include "calc/Sun.h"
#include "resources/MapPicture.h"

namespace {

volatile unsigned g_sink;

double Now() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The night's shares the plain way: one sample in each pixel's middle.
void PlainNight(const MapPicture& p, const MapScene& scene, double utc, std::vector<std::uint8_t>& night) {
    const AzimuthalProjection projection(scene.CentreLatDeg, scene.CentreLonDeg);
    const SunPlace sun = SunAt(utc);
    const Vector3 s = UnitVector(sun.DeclinationDeg, sun.SubsolarLonDeg);
    const int size = p.Size();
    const double kmPerPixel = AzimuthalProjection::RimKm() / p.RimRadius();
    night.assign(static_cast<std::size_t>(size) * size, 0);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const double e = (col + 0.5 - p.CentreX()) * kmPerPixel, n = (p.CentreY() - row - 0.5) * kmPerPixel;
            if (std::hypot(e, n) > AzimuthalProjection::RimKm()) continue;
            const Vector3 v = projection.Unproject(e, n);
            night[static_cast<std::size_t>(row) * size + col] = v.x * s.x + v.y * s.y + v.z * s.z < 0 ? 255 : 0;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const MapScene scene = MapSceneFor("JO61UE", "FN31PR");
    const double t0 = 1813579200;  // 2027-06-21 12:00 UTC
    // A new result with another locator 1 draws everything; with the same
    // locator 1 the land and the grid are kept.
    const MapScene otherCentres[] = {scene, MapSceneFor("FN31PR", "JO61UE")};
    const MapScene otherTargets[] = {scene, MapSceneFor("JO61UE", "PM95VQ")};

    for (int size : {512, 1024}) {
        for (LandDetail detail : {LandDetail::Coarse, LandDetail::Fine}) {
            for (const MapScene* scenes : {otherCentres, otherTargets}) {
                MapPicture p(size, 1, StandardMapColours(), detail);
                p.Draw(scene, t0);  // the land decoded once
                std::vector<double> times;
                for (int i = 0; i < runs; ++i) {
                    const double a = Now();
                    p.Draw(scenes[(i + 1) % 2], t0 + 60 * i);
                    times.push_back(Now() - a);
                    g_sink = p.Pixels()[i];
                }
                std::printf("full redraw, %4d px, %s land, new locator %d: median %.2f ms\n", size,
                            detail == LandDetail::Fine ? "1:50m " : "1:110m", scenes == otherCentres ? 1 : 2,
                            Median(times));
            }
        }
    }

    MapPicture p(1024, 1, StandardMapColours());
    p.Draw(scene, t0);
    std::vector<double> mine, plain;
    std::vector<std::uint8_t> night;
    for (int i = 0; i < runs; ++i) {
        double a = Now();
        p.SetTime(t0 + 60 * (i + 1));
        mine.push_back(Now() - a);
        a = Now();
        PlainNight(p, scene, t0 + 60 * (i + 1), night);
        plain.push_back(Now() - a);
        g_sink = night[i] + p.Pixels()[i];
    }
    std::printf("minute update, 1024 px: median %.2f ms; night alone the plain way: %.2f ms (%.1f x)\n", Median(mine),
                Median(plain), Median(plain) / Median(mine));
    return 0;
}
