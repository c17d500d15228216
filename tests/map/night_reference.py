#!/usr/bin/python3
"""The map's night against PyEphem: each pixel of the disc taken back to
longitude and latitude by proj's inverse azimuthal equidistant projection,
and the sun's height there from PyEphem (no refraction). Every pixel more
than half a degree from the horizon must be night exactly where the sun is
below it."""
import datetime
import math
import sys

import ephem

from probe_disc import disc_places, shares

PROBE = sys.argv[1]
SIZE = 256
EPOCH = datetime.datetime(1970, 1, 1)


def check(lat, lon, when):
    utc = (when - EPOCH).total_seconds()
    pixels, centre, rim, rim_km = shares(PROBE, ["night", lat, lon, SIZE, utc], SIZE)
    places = disc_places(lat, lon, SIZE, centre, rim, rim_km)
    o = ephem.Observer()
    o.pressure = 0
    o.date = ephem.Date(when)
    sun = ephem.Sun()
    wrong = checked = 0
    for i, plon, plat in places:
        o.lon, o.lat = str(plon), str(plat)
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
