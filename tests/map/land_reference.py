#!/usr/bin/python3
"""The map's land against a reference made independently from the same data.

The reference: Natural Earth's land from world-atlas's TopoJSON, each ring
unrolled across 180 degrees (rings round a pole closed along it) and filled
by PIL on a plate carree raster; each pixel of the map taken back to
longitude and latitude by proj's inverse azimuthal equidistant projection on
the calculation's sphere and looked up there. Land and sea must agree on
99.5 % of the disc's pixels at 512 px for 36 centres spread over the globe,
among them one near each pole and one whose antipode is on land (the coarse
land, which maps of that size draw), and at 1024 px for two with the fine.
"""
import json
import os
import sys

from PIL import Image, ImageDraw

from probe_disc import disc_places, shares

PROBE, ATLAS = sys.argv[1], sys.argv[2]
SIZE = 512
CELLS_PER_DEGREE = 40


def rings_of(topo):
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
        arcs.append(points)
    for geometry in topo["objects"]["land"]["geometries"]:
        polygons = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for polygon in polygons:
            out = []
            for ring in polygon:
                points = []
                for index in ring:
                    arc = arcs[index] if index >= 0 else arcs[~index][::-1]
                    points += arc[1:] if points else arc
                out.append(points)
            yield out


def unrolled(points):
    out = [points[0]]
    for lon, lat in points[1:]:
        prev = out[-1][0]
        while lon - prev > 180:
            lon -= 360
        while prev - lon > 180:
            lon += 360
        out.append((lon, lat))
    if abs(out[-1][0] - out[0][0]) > 180:  # round a pole
        pole = -90 if min(p[1] for p in points) < 0 else 90
        out += [(out[-1][0], pole), (out[0][0], pole)]
    return out


def land_raster(path):
    with open(path) as f:
        topo = json.load(f)
    width, height = 360 * CELLS_PER_DEGREE, 180 * CELLS_PER_DEGREE
    image = Image.new("1", (width, height), 0)
    draw = ImageDraw.Draw(image)
    for polygon in rings_of(topo):
        for i, ring in enumerate(polygon):
            ring = unrolled(ring)
            for shift in (-360, 0, 360):
                xy = [((lon + shift + 180) * CELLS_PER_DEGREE, (90 - lat) * CELLS_PER_DEGREE) for lon, lat in ring]
                draw.polygon(xy, fill=1 if i == 0 else 0)
    return image, width, height


def compare(lat, lon, raster, detail, size=SIZE):
    image, width, height = raster
    pixels, centre, rim, rim_km = shares(PROBE, ["land", lat, lon, size, detail], size)
    cells = image.load()
    places = disc_places(lat, lon, size, centre, rim, rim_km)
    agree = 0
    for i, plon, plat in places:
        cx = min(width - 1, int((plon + 180) % 360 * CELLS_PER_DEGREE))
        cy = min(height - 1, max(0, int((90 - plat) * CELLS_PER_DEGREE)))
        if (cells[cx, cy] != 0) == (pixels[i] >= 128):
            agree += 1
    return agree / len(places)


def main():
    # 36 centres: every 60 degrees of longitude on six latitudes, shifted
    # from row to row; then near each pole, and Tahiti, whose antipode lies
    # in the Sudan.
    centres = []
    for r, lat in enumerate((-75, -45, -15, 15, 45, 75)):
        for k in range(6):
            if len(centres) < 33:
                centres.append((lat, -170 + 60 * k + 13 * r))
    centres += [(88.6, 10.0), (-88.4, -120.0), (-17.6, -149.5)]
    assert len(centres) == 36
    coarse = land_raster(os.path.join(ATLAS, "land-110m.json"))
    worst, failures = 1.0, []
    for lat, lon in centres:
        share = compare(lat, lon, coarse, "coarse")
        worst = min(worst, share)
        if share < 0.995:
            failures.append(f"centre {lat} {lon}: {share:.4%} agree")
    # The fine land, drawn for large maps, on two of the same centres at 1024 px.
    fine = land_raster(os.path.join(ATLAS, "land-50m.json"))
    for lat, lon in (centres[-1], centres[8]):
        share = compare(lat, lon, fine, "fine", 1024)
        worst = min(worst, share)
        if share < 0.995:
            failures.append(f"centre {lat} {lon} at 1:50m, 1024 px: {share:.4%} agree")
    print(f"{len(centres)} centres at 1:110m, {SIZE} px, and 2 at 1:50m, 1024 px: "
          f"the worst agrees on {worst:.4%} of the disc")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
