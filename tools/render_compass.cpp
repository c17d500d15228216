// render-compass: draws the program's pictures once; the output is committed.
//
//   render-compass [DIR]          writes DIR/compass.bmp and DIR/gitterpeil.ico
//   render-compass --check [DIR]  exits 1 when the files in DIR differ from a fresh rendering
//
// DIR defaults to the repository's resources folder.
//
// compass.bmp: one 24-bit bottom-up strip of the 37 pointer frames of 64 x 64
// side by side, as resources/PointerPictures draws them at 96 dpi.
// gitterpeil.ico: the program's icon at the sizes of small and large icons
// from 100 to 200 % display scale.
//
// All coordinates below are continuous: pixel (col c, row r) covers the square
// [c, c+1) x [r, r+1) and has its centre at (c + 0.5, r + 0.5).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "resources/PointerPictures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Vec {
    double x, y;
};

struct Rgba {
    double r, g, b, a;  // 0..255, alpha 0..1
};

constexpr int SamplesPerAxis = 16;  // 256 samples per icon pixel

const Rgba White{255, 255, 255, 1};
const Rgba PointerBlue{62, 56, 184, 1};
const Rgba Navy{0, 0, 128, 1};
const Rgba Clear{0, 0, 0, 0};

// Signed distance from the line a->b; positive inside a triangle whose
// corners are listed counter-clockwise on the screen (y down).
double EdgeDistance(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// Distance inside the triangle a, b, c (counter-clockwise on screen); negative outside.
double InsideDistance(Vec p, Vec a, Vec b, Vec c) {
    return std::min({EdgeDistance(p, a, b), EdgeDistance(p, b, c), EdgeDistance(p, c, a)});
}

// One pixel: the average of a regular grid of samples, with alpha as the
// share of the pixel the shape covers.
Rgba SamplePixel(int col, int row, const std::function<Rgba(Vec)>& shade) {
    double r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < SamplesPerAxis; ++i) {
        for (int j = 0; j < SamplesPerAxis; ++j) {
            const Rgba s = shade({col + (j + 0.5) / SamplesPerAxis, row + (i + 0.5) / SamplesPerAxis});
            r += s.r * s.a;
            g += s.g * s.a;
            b += s.b * s.a;
            a += s.a;
        }
    }
    if (a == 0) return Clear;
    return {r / a, g / a, b / a, a / (SamplesPerAxis * SamplesPerAxis)};
}

std::uint8_t Channel(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

void PutLe(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBitmapInfoHeader(Bytes& out, int width, int height, int bitCount, std::uint32_t imageSize) {
    PutLe(out, 40, 4);  // header size
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, static_cast<std::uint32_t>(height), 4);  // positive: rows run bottom-up
    PutLe(out, 1, 2);                                   // planes
    PutLe(out, static_cast<std::uint32_t>(bitCount), 2);
    PutLe(out, 0, 4);  // BI_RGB
    PutLe(out, imageSize, 4);
    PutLe(out, 2835, 4);  // 72 dpi, as pixels per metre
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);  // colours used
    PutLe(out, 0, 4);  // important colours
}

// The strip: the frames side by side, rows bottom-up.
Bytes RenderCompassStrip() {
    const int width = PointerFrameSize * PointerFrameCount;
    const int stride = width * 3;  // 7104, already a multiple of 4
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(stride) * PointerFrameSize);
    for (int k = 0; k < PointerFrameCount; ++k) {
        const Bytes frame = RenderPointerFrame(k, PointerFrameSize, PointerPivotX, PointerPivotY, 1.0);
        const int frameStride = PointerFrameSize * 3;
        for (int row = 0; row < PointerFrameSize; ++row)
            std::copy_n(frame.begin() + row * frameStride, frameStride, bgr.begin() + row * stride + k * frameStride);
    }
    Bytes out;
    PutLe(out, 'B' | ('M' << 8), 2);
    PutLe(out, static_cast<std::uint32_t>(14 + 40 + bgr.size()), 4);
    PutLe(out, 0, 4);
    PutLe(out, 14 + 40, 4);  // offset of the pixels
    PutBitmapInfoHeader(out, width, PointerFrameSize, 24, static_cast<std::uint32_t>(bgr.size()));
    for (int row = PointerFrameSize - 1; row >= 0; --row) {
        const auto first = bgr.begin() + static_cast<std::ptrdiff_t>(row) * stride;
        out.insert(out.end(), first, first + stride);
    }
    return out;
}

// The icon at `size` pixels: a white compass disc with a navy rim and the
// blue pointer turned to the north-east. Drawn on a 32-unit canvas, scaled.
Rgba IconSample(Vec p, int size) {
    const double unit = size / 32.0;
    const Vec c{p.x / unit - 16, p.y / unit - 16};  // relative to the disc centre
    const double r = std::hypot(c.x, c.y);
    const double rimWidth = std::max(1.5, 1 / unit);  // at least one pixel
    // Pointer: tip 12.5 units out, base 3 units on the far side of the centre.
    const double turn = 40 * std::acos(-1.0) / 180, s = std::sin(turn), co = std::cos(turn);
    const Vec q{c.x * co + c.y * s, -c.x * s + c.y * co};  // back to north
    if (InsideDistance(q, {0, -12.5}, {-5, 3}, {5, 3}) > 0) return PointerBlue;
    if (r <= 15.5 - rimWidth) return White;
    if (r <= 15.5) return Navy;
    return Clear;
}

Bytes RenderIconImage(int size) {
    const auto shade = [size](Vec p) { return IconSample(p, size); };
    const int maskStride = ((size + 31) / 32) * 4;
    Bytes bgra, mask(static_cast<std::size_t>(maskStride) * size, 0);
    for (int row = size - 1; row >= 0; --row) {  // bottom-up
        for (int col = 0; col < size; ++col) {
            const Rgba px = SamplePixel(col, row, shade);
            bgra.push_back(Channel(px.b));
            bgra.push_back(Channel(px.g));
            bgra.push_back(Channel(px.r));
            bgra.push_back(Channel(px.a * 255));
            // The AND mask marks the fully transparent pixels, for systems
            // that ignore the alpha channel.
            if (bgra.back() == 0)
                mask[(size - 1 - row) * maskStride + col / 8] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
        }
    }
    Bytes out;
    PutBitmapInfoHeader(out, size, 2 * size, 32, static_cast<std::uint32_t>(bgra.size() + mask.size()));
    out.insert(out.end(), bgra.begin(), bgra.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

Bytes RenderIcon() {
    // Small and large icons at 100, 125, 150 and 200 %.
    const std::array<int, 7> sizes{16, 20, 24, 32, 40, 48, 64};
    std::vector<Bytes> images;
    for (int size : sizes) images.push_back(RenderIconImage(size));
    Bytes out;
    PutLe(out, 0, 2);  // reserved
    PutLe(out, 1, 2);  // icon
    PutLe(out, sizes.size(), 2);
    std::uint32_t offset = 6 + 16 * sizes.size();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        PutLe(out, static_cast<std::uint32_t>(sizes[i]), 1);
        PutLe(out, static_cast<std::uint32_t>(sizes[i]), 1);
        PutLe(out, 0, 1);   // no palette
        PutLe(out, 0, 1);   // reserved
        PutLe(out, 1, 2);   // planes
        PutLe(out, 32, 2);  // bits per pixel
        PutLe(out, static_cast<std::uint32_t>(images[i].size()), 4);
        PutLe(out, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool ReadFile(const std::string& path, Bytes& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const std::string& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (check) args.erase(args.begin());
    if (args.size() > 1 || (!args.empty() && args[0].rfind("-", 0) == 0)) {
        std::fprintf(stderr, "usage: render-compass [--check] [DIR]\n");
        return 2;
    }
    const std::string dir = args.empty() ? GP_RESOURCES_DIR : args[0];

    const std::pair<std::string, Bytes> files[] = {{dir + "/compass.bmp", RenderCompassStrip()},
                                                   {dir + "/gitterpeil.ico", RenderIcon()}};
    int status = 0;
    for (const auto& [path, content] : files) {
        if (check) {
            Bytes existing;
            if (!ReadFile(path, existing) || existing != content) {
                std::fprintf(stderr, "render-compass: %s is missing or out of date; run render-compass\n",
                             path.c_str());
                status = 1;
            }
        } else if (!WriteFile(path, content)) {
            std::fprintf(stderr, "render-compass: cannot write %s\n", path.c_str());
            status = 1;
        } else {
            std::printf("wrote %s (%zu bytes)\n", path.c_str(), content.size());
        }
    }
    return status;
}
