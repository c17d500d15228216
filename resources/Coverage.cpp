/*
 * Turns outlines into a picture of 8-bit coverage shares with smooth edges. Each edge is cut to
 * the picture and adds, row by row, signed changes of coverage to a grid of cells; a running sum
 * from the left then gives the winding at each pixel, which a fill or stroke rule maps to 0..255.
 * Outlines add up in the grid until it is resolved, and resolving clears it for the next shape.
 * The row range and the touched blocks record where edges went, so the rest is filled without
 * summing. Lines and circles are drawn by building such outlines.
 */
#include "resources/Coverage.h"

#include <algorithm>
#include <cmath>

// Each row has two cells more than the picture: an edge at x = width writes to cells width and
// width + 1. The row range starts out empty, top at the height and bottom at 0, so the first span
// sets both.
Coverage::Coverage(int width, int height)
    : width_(width), height_(height), stride_(width + 2),
      cells_(static_cast<std::size_t>(width + 2) * height, 0.0f),
      blocks_((stride_ >> BlockShift) + 1),
      touched_(static_cast<std::size_t>(blocks_) * height, 0),
      top_(height),
      bottom_(0) {}

void Coverage::Outline(const double* xy, int n) {
    // The first edge joins the last point to the first, so outlines close themselves.
    for (int i = 0, j = n - 1; i < n; j = i++) Edge(xy[2 * j], xy[2 * j + 1], xy[2 * i], xy[2 * i + 1]);
}

void Coverage::Edge(double x0, double y0, double x1, double y1) {
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return;
    if (y0 == y1) return;
    // Only edges wholly above or below are dropped. One beyond the left side still counts, because
    // it changes the winding of all pixels to its right.
    if ((y0 <= 0 && y1 <= 0) || (y0 >= height_ && y1 >= height_)) return;
    const double w = width_;
    if (x0 >= 0 && x0 <= w && x1 >= 0 && x1 <= w) {  // the common case: nothing to cut
        Span(x0, y0, x1, y1);
        return;
    }
    // Cut where the edge leaves the picture sideways: the part beyond the
    // left side runs down the side instead, the part beyond the right side
    // runs down the right side (where it changes nothing left of it).
    double xs[4] = {x0}, ys[4] = {y0};
    int n = 1;
    const auto cutAt = [&](double bound) {
        // An end lying exactly on the bound needs no cut. With at most one cut per side, four
        // points are enough.
        if ((x0 < bound) != (x1 < bound) && x0 != bound && x1 != bound) {
            const double t = (bound - x0) / (x1 - x0);
            xs[n] = bound;
            ys[n] = y0 + (y1 - y0) * t;
            ++n;
        }
    };
    // The cuts are made in the order the edge meets them, so the pieces follow one another.
    if (x0 < x1) {
        cutAt(0);
        cutAt(w);
    } else {
        cutAt(w);
        cutAt(0);
    }
    xs[n] = x1;
    ys[n] = y1;
    for (int i = 0; i < n; ++i) {
        // Clamping makes the outside pieces vertical. At width 10, the edge (-5,0) to (5,10) is
        // cut at y = 5 and becomes (0,0)-(0,5) and (0,5)-(5,10).
        Span(std::clamp(xs[i], 0.0, w), ys[i], std::clamp(xs[i + 1], 0.0, w), ys[i + 1]);
    }
}

// Expects both x within 0..width, as Edge ensures; rows above and below are cut here.
void Coverage::Span(double x0, double y0, double x1, double y1) {
    if (y0 == y1) return;
    // The direction is taken before the ends are swapped: going down counts +1, going up -1.
    const float dir = y0 < y1 ? 1.0f : -1.0f;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double dxdy = (x1 - x0) / (y1 - y0);
    double x = x0;
    if (y0 < 0) {
        // Moves the start along the edge to y = 0: from x = 3, y = -2 with a slope of 0.5, x
        // becomes 4. The clamp keeps rounding from leaving the row's cells.
        x = std::clamp(x - y0 * dxdy, 0.0, static_cast<double>(width_));
        y0 = 0;
    }
    const int firstRow = static_cast<int>(y0);
    const int endRow = std::min(height_, static_cast<int>(std::ceil(y1)));
    if (firstRow >= endRow) return;
    top_ = std::min(top_, firstRow);
    bottom_ = std::max(bottom_, endRow);
    const double right = width_;
    float* const cells = cells_.data();
    std::uint8_t* const touchedRows = touched_.data();
    const std::size_t stride = stride_, blocks = blocks_;
    for (int row = firstRow; row < endRow; ++row) {
        float* line = cells + row * stride;
        std::uint8_t* touched = touchedRows + row * blocks;
        const double dy = std::min(row + 1.0, y1) - std::max(static_cast<double>(row), y0);
        double xNext = std::clamp(x + dxdy * dy, 0.0, right);
        const float d = static_cast<float>(dy) * dir;
        const double left = std::min(x, xNext), rightX = std::max(x, xNext);
        // Both are within 0..width: the floor and the ceiling without a call.
        const int l = static_cast<int>(left), r = static_cast<int>(rightX) + (static_cast<int>(rightX) < rightX);
        const double leftFloor = l, rightCeil = r;
        // The narrow case below writes cell l + 1 even when r equals l, so that cell's block must
        // be marked too. Resolve would skip an unmarked block and neither add nor clear its cells.
        const int firstBlock = l >> BlockShift, lastBlock = std::max(r, l + 1) >> BlockShift;
        touched[firstBlock] = touched[lastBlock] = 1;
        for (int b = firstBlock + 1; b < lastBlock; ++b) touched[b] = 1;  // only for long flat edges
        if (r <= l + 1) {
            // Within one column: the share right of the edge's mean position.
            const float mid = static_cast<float>(0.5 * (x + xNext) - leftFloor);
            // From x = 2 to 2.5 over a full row, the mean is 0.25: cell 2 gets 0.75 and cell 3 the
            // other 0.25, so the sum is 1 from cell 3 on.
            line[l] += d - d * mid;
            line[l + 1] += d * mid;
        } else {
            // Across several columns the additions still total d. From x = 0.5 to 2.5 over a full
            // row, s is 0.5 and the cells get 0.0625, 0.4375, 0.4375 and 0.0625; their running sum
            // is the area right of the edge in each column.
            const double s = 1 / (rightX - left);
            const double leftFrac = left - leftFloor;
            const double a0 = 0.5 * s * (1 - leftFrac) * (1 - leftFrac);
            const double rightFrac = rightX - rightCeil + 1;
            const double am = 0.5 * s * rightFrac * rightFrac;
            line[l] += static_cast<float>(d * a0);
            if (r == l + 2) {
                line[l + 1] += static_cast<float>(d * (1 - a0 - am));
            } else {
                const double a1 = s * (1.5 - leftFrac);
                line[l + 1] += static_cast<float>(d * (a1 - a0));
                // A column the edge crosses fully, with full columns before it, adds the same
                // amount s.
                for (int c = l + 2; c < r - 1; ++c) line[c] += static_cast<float>(d * s);
                const double a2 = a1 + (r - l - 3) * s;
                line[r - 1] += static_cast<float>(d * (1 - a2 - am));
            }
            line[r] += static_cast<float>(d * am);
        }
        x = xNext;
    }
}

template <typename Share>
void Coverage::Resolve(double base, std::vector<std::uint8_t>& shares, Share share) {
    shares.resize(static_cast<std::size_t>(width_) * height_);
    const std::uint8_t outside = static_cast<std::uint8_t>(share(0.0f) * 255 + 0.5f);
    // With base 0, rows no edge reached are filled directly. If there was no edge at all, top is
    // the height and the loop does not run.
    const int top = base == 0 ? top_ : 0, bottom = base == 0 ? bottom_ : height_;
    std::fill(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(std::max(0, top)) * width_, outside);
    if (bottom < height_) {
        std::fill(shares.begin() + static_cast<std::ptrdiff_t>(bottom) * width_, shares.end(), outside);
    }
    const int block = 1 << BlockShift;
    for (int row = top; row < bottom; ++row) {
        float* line = &cells_[static_cast<std::size_t>(row) * stride_];
        std::uint8_t* touched = &touched_[static_cast<std::size_t>(row) * blocks_];
        std::uint8_t* out = &shares[static_cast<std::size_t>(row) * width_];
        float sum = 0;
        for (int b = 0, from = 0; from < width_; ++b, from += block) {
            const int to = std::min(width_, from + block);
            // An unmarked block holds only zeros, so one value fills it and nothing needs
            // clearing.
            if (!touched[b]) {  // no edge here: the share stays as it is
                std::fill(out + from, out + to, static_cast<std::uint8_t>(share(sum) * 255 + 0.5f));
                continue;
            }
            for (int c = from; c < to; ++c) {
                sum += line[c];
                // Cleared as it is read, which leaves the grid empty for the next shape without a
                // second pass.
                line[c] = 0;
                out[c] = static_cast<std::uint8_t>(share(sum) * 255 + 0.5f);
            }
        }
        // The two extra cells lie outside the summing loop but may have been written.
        line[width_] = line[width_ + 1] = 0;
        std::fill(touched, touched + blocks_, 0);
    }
    top_ = height_;
    bottom_ = 0;
}

// An edge going down adds: an anticlockwise outline goes down its left side.
void Coverage::ResolveFill(double base, std::vector<std::uint8_t>& shares) {
    // The base is the winding before any outline: with 1, an outline of winding -1 cuts a hole.
    // Overlaps that add up to 2 are held at 1.
    const float b = static_cast<float>(base);
    Resolve(base, shares, [b](float winding) { return std::clamp(b + winding, 0.0f, 1.0f); });
}

void Coverage::ResolveStroke(std::vector<std::uint8_t>& shares) {
    // The absolute value makes an outline's direction irrelevant, and overlaps stay at full
    // coverage.
    Resolve(0, shares, [](float winding) { return std::min(std::fabs(winding), 1.0f); });
}

void StrokeLine(Coverage& c, double x0, double y0, double x1, double y1, double width, bool beyondEnds) {
    const double length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    const double h = width / 2;
    // A line without length still gives a square if it reaches beyond its ends: at (2,3) with
    // width 2 it covers 1..3 by 2..4, using the default direction to the right.
    if (!beyondEnds && length == 0) return;
    double ux = 1, uy = 0;
    if (length > 0) {
        ux = (x1 - x0) / length;
        uy = (y1 - y0) / length;
    }
    const double cap = beyondEnds ? h : 0;
    const double ax = x0 - ux * cap, ay = y0 - uy * cap, bx = x1 + ux * cap, by = y1 + uy * cap;
    const double nx = -uy * h, ny = ux * h;
    // The corners run so that the winding is +1 whichever way the line points; crossing lines
    // therefore add up and do not cancel.
    const double quad[8] = {ax + nx, ay + ny, bx + nx, by + ny, bx - nx, by - ny, ax - nx, ay - ny};
    c.Outline(quad, 4);
}

namespace {

void CircleOutline(Coverage& c, double cx, double cy, double radius, bool reverse) {
    // Chords within a twentieth of a pixel of the circle.
    const int steps = std::max(12, static_cast<int>(std::ceil(3.14159265358979 / std::acos(
                                                                  std::max(0.0, 1 - 0.05 / std::max(radius, 0.05))))));
    // Radius 10 gives 32 steps, and small circles get at least 12. The lower bound of 0.05 on the
    // radius avoids a division by zero.
    std::vector<double> xy(2 * static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * 3.14159265358979323846 * (reverse ? steps - i : i) / steps;
        // The chords' corners a little outside, so the polygon's area is the circle's.
        const double r = radius * std::sqrt((2 * 3.14159265358979323846 / steps) /
                                            std::sin(2 * 3.14159265358979323846 / steps));
        // With 12 steps, r is about 2.3 percent above the radius.
        xy[2 * i] = cx + r * std::cos(a);
        xy[2 * i + 1] = cy + r * std::sin(a);
    }
    c.Outline(xy.data(), steps);
}

}  // namespace

// Angles grow clockwise on the screen: reversed, the circle winds +1.
void FillDisc(Coverage& c, double cx, double cy, double radius) { CircleOutline(c, cx, cy, radius, true); }

// The outer circle winds +1 and the inner one -1, so they cancel inside and leave the ring: radius
// 10 and width 2 give circles of 11 and 9. If the width reaches twice the radius, the inner circle
// shrinks to a point, adds nothing, and a full disc remains.
void StrokeCircle(Coverage& c, double cx, double cy, double radius, double width) {
    CircleOutline(c, cx, cy, radius + width / 2, true);
    CircleOutline(c, cx, cy, std::max(0.0, radius - width / 2), false);
}
