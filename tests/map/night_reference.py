#!/usr/bin/python3
"""The map's night against PyEphem: each pixel of the disc taken back to
longitude and latitude by proj's inverse azimuthal equidistant projection,
and the sun's height there from PyEphem (no refraction). Every pixel more
than half a degree from the horizon must be night exactly where the sun is
below it."""
import datetime
import math
import subprocess
import sys

import ephem

PROBE = sys.argv[1]
SIZE = 256
SPHERE_RADIUS_M = 60 * 1.852 * 1000 * 180 / math.pi
EPOCH = datetime.datetime(1970, 1, 1)


def check(lat, lon, when):
    utc = (when - EPOCH).total_seconds()
    data = subprocess.run([PROBE, "night", str(lat), str(lon), str(SIZE), str(utc)], check=True,
                          capture_output=True).stdout
    header = data.split(b"\n", 4)
    fields = header[1].split()
    centre, rim, rim_km = float(fields[2]), float(fields[4]), float(fields[6])
    pixels = header[4]
    metres = rim_km * 1000 / rim
    places, index = [], []
    for row in range(SIZE):
        for col in range(SIZE):
            x, y = col + 0.5 - centre, centre - (row + 0.5)
            if math.hypot(x, y) < rim - 1:
                places.append(f"{x * metres:.3f} {y * metres:.3f}")
                index.append(row * SIZE + col)
    lonlat = subprocess.run(
        ["invproj", "-f", "%.6f", "+proj=aeqd", f"+lat_0={lat}", f"+lon_0={lon}", f"+R={SPHERE_RADIUS_M:.4f}"],
        input="\n".join(places) + "\n", check=True, capture_output=True, text=True).stdout.split("\n")
    o = ephem.Observer()
    o.pressure = 0
    o.date = ephem.Date(when)
    sun = ephem.Sun()
    wrong = checked = 0
    for i, line in zip(index, lonlat):
        plon, plat = line.split()
        o.lon, o.lat = plon, plat
        sun.compute(o)
        height = math.degrees(sun.alt)
        if abs(height) <= 0.5:
            continue
        checked += 1
        if (height < 0) != (pixels[i] >= 128):
            wrong += 1
    return checked, wrong, math.pi * (rim - 1) ** 2


def main():
    cases = [(51.19, 13.71, datetime.datetime(2027, 6, 21, 12, 0)),
             (-33.9, 151.2, datetime.datetime(2027, 3, 20, 21, 37)),
             (78.2, 15.6, datetime.datetime(2027, 12, 21, 6, 15)),
             (-17.6, -149.5, datetime.datetime(2027, 9, 23, 0, 5))]
    failures = 0
    for lat, lon, when in cases:
        checked, wrong, disc = check(lat, lon, when)
        print(f"centre {lat} {lon} at {when:%Y-%m-%d %H:%M}Z: {checked} pixels checked, {wrong} wrong")
        failures += wrong
        if checked < 0.9 * disc:  # all but the band along the horizon
            print("FAIL too few pixels checked")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
