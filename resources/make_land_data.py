#!/usr/bin/env python3
"""Turns Natural Earth's land (world-atlas TopoJSON) into the map's compiled-in data.

Usage: make_land_data.py OUT.cpp NAME=land-110m.json[:TOLERANCE] ...

Each data set becomes one byte array `NAME` (with `NAMESize`): the land's
rings, each given as its point count and then its points, every coordinate
in hundredths of a degree as the difference from the point before (the first
point of a ring from the last of the ring before), all as LEB128 numbers
with the sign in the lowest bit. Rings run with the land on their left
(seen from outside the earth); between two points a ring follows the great
circle.
Shared borders are thinned once, before the rings are put together, so that
neighbours keep the same points: a point goes when it lies within TOLERANCE
degrees of the line between the points kept around it.
"""
import json
import sys

STEPS_PER_DEGREE = 100


def thin(points, tolerance):
    if tolerance <= 0 or len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        length = (dx * dx + dy * dy) ** 0.5
        worst, at = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if length > 0:
                d = abs(dx * (py - ay) - dy * (px - ax)) / length
            else:
                d = ((px - ax) ** 2 + (py - ay) ** 2) ** 0.5
            if d > worst:
                worst, at = d, i
        if worst > tolerance:
            keep[at] = True
            stack += [(a, at), (at, b)]
    return [p for p, k in zip(points, keep) if k]


def arcs_of(topo, tolerance):
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(thin(points, tolerance))
    return arcs


def ring_points(ring, arcs):
    points = []
    for index in ring:
        arc = arcs[index] if index >= 0 else arcs[~index][::-1]
        for lon, lat in arc[1:] if points else arc:
            q = (round(lon * STEPS_PER_DEGREE), round(lat * STEPS_PER_DEGREE))
            if not points or points[-1] != q:
                points.append(q)
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def twice_area(points):
    """Twice the signed area of a ring in the plane of longitude and latitude,
    with the longitudes unwrapped where an edge crosses 180 degrees; a ring
    round a pole is closed along it."""
    half = 180 * STEPS_PER_DEGREE
    unwrapped = [points[0]]
    for lon, lat in points[1:]:
        prev = unwrapped[-1][0]
        while lon - prev > half:
            lon -= 2 * half
        while prev - lon > half:
            lon += 2 * half
        unwrapped.append((lon, lat))
    if abs(unwrapped[-1][0] - unwrapped[0][0]) > half:
        pole = -90 * STEPS_PER_DEGREE if min(p[1] for p in points) < 0 else 90 * STEPS_PER_DEGREE
        unwrapped += [(unwrapped[-1][0], pole), (unwrapped[0][0], pole)]
    p = unwrapped
    return sum(p[i - 1][0] * p[i][1] - p[i][0] * p[i - 1][1] for i in range(len(p)))


def polygons_of(topo):
    for geometry in topo["objects"]["land"]["geometries"]:
        if geometry["type"] == "Polygon":
            yield geometry["arcs"]
        elif geometry["type"] == "MultiPolygon":
            yield from geometry["arcs"]


def number(value, out):
    value = value * 2 if value >= 0 else -value * 2 - 1
    while value >= 0x80:
        out.append(value & 0x7F | 0x80)
        value >>= 7
    out.append(value)


def encode(topo, tolerance):
    arcs = arcs_of(topo, tolerance)
    out = bytearray()
    last = (0, 0)
    rings = points_total = 0
    for polygon in polygons_of(topo):
        for i, ring in enumerate(polygon):
            points = ring_points(ring, arcs)
            if len(points) < 3:
                continue
            # Land on the left: the outer ring counter-clockwise in longitude
            # east and latitude north, the holes clockwise.
            if (twice_area(points) > 0) != (i == 0):
                points.reverse()
            number(len(points), out)
            for p in points:
                number(p[0] - last[0], out)
                number(p[1] - last[1], out)
                last = p
            rings += 1
            points_total += len(points)
    return out, rings, points_total


def main():
    out_path = sys.argv[1]
    lines = ["// Made by make_land_data.py from Natural Earth's land (public domain).", "", "#include <cstddef>", ""]
    for entry in sys.argv[2:]:
        name, source = entry.split("=", 1)
        tolerance = 0.0
        if ":" in source:
            source, tol = source.rsplit(":", 1)
            tolerance = float(tol)
        with open(source) as f:
            data, rings, points = encode(json.load(f), tolerance)
        lines.append(f"// {rings} rings, {points} points, {len(data)} bytes.")
        lines.append(f"extern const unsigned char {name}[] = {{")
        for i in range(0, len(data), 24):
            lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
        lines.append("};")
        lines.append(f"extern const std::size_t {name}Size = {len(data)};")
        lines.append("")
    with open(out_path + ".tmp", "w") as f:
        f.write("\n".join(lines))
    import os
    os.replace(out_path + ".tmp", out_path)


if __name__ == "__main__":
    main()
