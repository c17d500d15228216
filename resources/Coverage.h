#pragma once

#include <cstdint>
#include <vector>

// Antialiased coverage of closed outlines: each edge adds the exact signed
// area it sweeps to the cells of its rows, and summing a row from the left
// gives every pixel the share of its square that the outlines wind round
// (positive for outlines running anticlockwise on the screen, rows down).
//
// Coordinates are continuous: pixel (col c, row r) covers [c, c+1) x [r, r+1).
// Winding counts as seen on the screen: an outline running anticlockwise
// (down its left side) winds +1 round what it holds.
// Edges may reach past the picture; what lies left of it counts at its left
// edge, what lies right of it, above or below does not count.
class Coverage {
public:
    Coverage(int width, int height);

    void Edge(double x0, double y0, double x1, double y1);

    // A closed outline through n points.
    void Outline(const double* xy, int n);

    // Sums the edges into shares 0..255 and starts afresh. Fill: base + winding
    // clamped to 0..1, so that with base 1 an outline running clockwise cuts
    // a hole into a full picture. Stroke: |winding| capped at 1. With base 0
    // only the rows that edges touched are summed.
    void ResolveFill(double base, std::vector<std::uint8_t>& shares);
    void ResolveStroke(std::vector<std::uint8_t>& shares);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Span(double x0, double y0, double x1, double y1);  // within 0 <= x <= width
    template <typename Share>
    void Resolve(double base, std::vector<std::uint8_t>& shares, Share share);

    // Rows are summed in blocks of 32 pixels; a block no edge touched keeps
    // the share it starts with, and its cells are still 0.
    static constexpr int BlockShift = 5;

    int width_, height_, stride_;
    std::vector<float> cells_;
    int blocks_;                         // blocks in a row, the two cells past its end included
    std::vector<std::uint8_t> touched_;  // blocks_ a row: whether an edge added to the block
    int top_, bottom_;  // rows touched: [top_, bottom_)
};

// A line `width` wide from (x0, y0) to (x1, y1), squared off half the width
// beyond both ends (or at the ends themselves), added to a coverage as a
// closed outline.
void StrokeLine(Coverage& c, double x0, double y0, double x1, double y1, double width, bool beyondEnds = true);

// A filled disc and a circle's line.
void FillDisc(Coverage& c, double cx, double cy, double radius);
void StrokeCircle(Coverage& c, double cx, double cy, double radius, double width);
