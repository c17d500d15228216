// pointer-bench: how long drawing one compass pointer frame takes, at the
// picture sizes of 100, 150 and 200 % display scale; against the same frame
// drawn by supersampling (16 x 16 samples a pixel, over the same bounding box).
// Prints the median time of one frame, over many runs of all 37 frames. Times
// are the thread's CPU time, so other work on the machine disturbs them less
// than wall-clock time would.
//
// Usage: pointer-bench [RUNS]   (default 200)

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/PointerPictures.h"

namespace {

using Frame = std::vector<std::uint8_t>;

volatile std::uint8_t g_sink;  // keeps the frames from being optimised away

// The same pointer, coloured by counting which of a pixel's samples lie in
// the solid body, in the darker edge band or outside.
Frame SupersampledFrame(int sector, int size, double pivotX, double pivotY, double scale) {
    constexpr int n = 16;
    constexpr double band = 0.75;
    struct P {
        double x, y;
    };
    const double turn = 10 * sector * std::acos(-1.0) / 180, s = std::sin(turn), c = std::cos(turn);
    const P north[3] = {{0, -26.5}, {9.5, -1.5}, {-9.5, -1.5}};
    P v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = {(north[i].x * c - north[i].y * s) * scale + pivotX, (north[i].x * s + north[i].y * c) * scale + pivotY};
    double nx[3], ny[3], nc[3];
    for (int i = 0; i < 3; ++i) {
        const P a = v[i], b = v[(i + 1) % 3];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        nx[i] = (a.y - b.y) / len;  // inward for corners listed clockwise on the screen
        ny[i] = (b.x - a.x) / len;
        nc[i] = -(nx[i] * a.x + ny[i] * a.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
    Frame bgr(static_cast<std::size_t>(size) * size * 3, 255);
    for (int row = y0; row <= y1; ++row) {
        for (int col = x0; col <= x1; ++col) {
            int body = 0, edge = 0;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    const double x = col + (j + 0.5) / n, y = row + (i + 0.5) / n;
                    const double d = std::min(
                        {nx[0] * x + ny[0] * y + nc[0], nx[1] * x + ny[1] * y + nc[1], nx[2] * x + ny[2] * y + nc[2]});
                    if (d > band * scale)
                        ++body;
                    else if (d > 0)
                        ++edge;
                }
            }
            if (body + edge == 0) continue;
            const double b = body / double(n * n), e = edge / double(n * n), w = 255 * (1 - b - e);
            std::uint8_t* p = &bgr[(static_cast<std::size_t>(row) * size + col) * 3];
            p[0] = static_cast<std::uint8_t>(std::min(254L, std::lround(184 * b + 126 * e + w)));
            p[1] = static_cast<std::uint8_t>(std::min(254L, std::lround(56 * b + 32 * e + w)));
            p[2] = static_cast<std::uint8_t>(std::min(254L, std::lround(62 * b + 36 * e + w)));
        }
    }
    return bgr;
}

double CpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Median time of one frame in microseconds, over `runs` runs of all frames.
template <typename Render>
double MedianMicroseconds(int runs, Render render) {
    std::vector<double> perFrame;
    for (int run = 0; run < runs; ++run) {
        const double start = CpuMicroseconds();
        for (int k = 0; k < PointerFrameCount; ++k) g_sink = render(k)[g_sink];
        perFrame.push_back((CpuMicroseconds() - start) / PointerFrameCount);
    }
    std::nth_element(perFrame.begin(), perFrame.begin() + runs / 2, perFrame.end());
    return perFrame[runs / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("%6s %6s %16s %16s %8s %9s\n", "size", "scale", "exact us/frame", "sampled us/frame", "ratio",
                "max diff");
    for (const int size : {64, 96, 128}) {
        const double scale = size / 64.0;
        const double px = PointerPivotX * scale, py = PointerPivotY * scale;
        const auto exact = [&](int k) { return RenderPointerFrame(k, size, px, py, scale); };
        const auto sampled = [&](int k) { return SupersampledFrame(k, size, px, py, scale); };
        // Alternating, so that a change in the machine's load falls on both.
        double exactUs = 0, sampledUs = 0;
        for (int round = 0; round < 2; ++round) {
            exactUs += MedianMicroseconds(runs, exact) / 2;
            sampledUs += MedianMicroseconds(std::max(1, runs / 20), sampled) / 2;
        }
        // How far the two drawings differ, in one colour channel.
        int maxDiff = 0;
        for (int k = 0; k < PointerFrameCount; ++k) {
            const Frame a = exact(k), b = sampled(k);
            for (std::size_t i = 0; i < a.size(); ++i) maxDiff = std::max(maxDiff, std::abs(a[i] - b[i]));
        }
        std::printf("%6d %6.2f %16.2f %16.2f %8.1f %9d\n", size, scale, exactUs, sampledUs, sampledUs / exactUs,
                    maxDiff);
    }
    return 0;
}
