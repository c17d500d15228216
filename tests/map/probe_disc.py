"""A picture of shares from map_probe, and where its pixels lie on the earth
by proj's inverse azimuthal equidistant projection on the calculation's
sphere (60 nautical miles a degree)."""
import math
import subprocess

SPHERE_RADIUS_M = 60 * 1.852 * 1000 * 180 / math.pi


def shares(probe, args, size):
    """map_probe's PGM: the shares (bytes), the centre and the rim (pixels),
    and the rim's distance (km)."""
    data = subprocess.run([probe] + [str(a) for a in args], check=True, capture_output=True).stdout
    header = data.split(b"\n", 4)
    fields = header[1].split()
    assert header[2] == f"{size} {size}".encode() and len(header[4]) == size * size
    return header[4], float(fields[2]), float(fields[4]), float(fields[6])


def disc_places(lat, lon, size, centre, rim, rim_km):
    """(pixel index, longitude, latitude) of each pixel's middle on the disc,
    short of the outermost pixel."""
    metres = rim_km * 1000 / rim
    places, index = [], []
    for row in range(size):
        for col in range(size):
            x, y = col + 0.5 - centre, centre - (row + 0.5)
            if math.hypot(x, y) < rim - 1:
                places.append(f"{x * metres:.3f} {y * metres:.3f}")
                index.append(row * size + col)
    out = subprocess.run(
        ["invproj", "-f", "%.6f", "+proj=aeqd", f"+lat_0={lat}", f"+lon_0={lon}", f"+R={SPHERE_RADIUS_M:.4f}"],
        input="\n".join(places) + "\n", check=True, capture_output=True, text=True).stdout.split("\n")
    return [(i, *map(float, line.split())) for i, line in zip(index, out)]
