#!/usr/bin/python3
"""Sunrise and sunset against PyEphem: every day of 2027 at random locators.

The day of a date is the one from local mean midnight to local mean midnight
at the place's longitude. The reference's rising and setting: the upper edge
of the disc at 34' below the horizon, no refraction beyond that (pressure 0).
Where the day has no rising or no setting, the probe must say so on exactly
the same days, as polar day when the sun is up at that end of the day and as
polar night when it is down.
"""
import datetime
import random
import subprocess
import sys

import ephem

PROBE = sys.argv[1]
YEAR = 2027
EPOCH = datetime.datetime(1970, 1, 1)
HORIZON = ephem.degrees("-0:34")


def seconds(date):
    return (ephem.Date(date).datetime() - EPOCH).total_seconds()


def ephem_date(utc_seconds):
    return ephem.Date(EPOCH + datetime.timedelta(seconds=utc_seconds))


def observer(lat, lon):
    o = ephem.Observer()
    o.lat, o.lon = str(lat), str(lon)
    o.elevation = 0
    o.pressure = 0
    o.horizon = HORIZON
    return o


def edge_up(o, sun, utc_seconds):
    o.date = ephem_date(utc_seconds)
    sun.compute(o)
    return sun.alt + sun.radius > HORIZON


def scan(o, sun, start, rising):
    """The first crossing within the day, found by stepping and halving, for
    days where PyEphem's own search declines (it judges a whole day by the
    sun's declination at its start)."""
    step = 600
    t = start
    up = edge_up(o, sun, t)
    while t < start + 86400:
        n = min(t + step, start + 86400)
        up_n = edge_up(o, sun, n)
        if up_n != up and up_n == rising:
            lo, hi = t, n
            while hi - lo > 0.5:
                mid = (lo + hi) / 2
                if edge_up(o, sun, mid) == rising:
                    hi = mid
                else:
                    lo = mid
            return hi
        t, up = n, up_n
    return None


def reference_day(lat, lon, day_start):
    o, sun = observer(lat, lon), ephem.Sun()
    events = []
    for rising in (True, False):
        o.date = ephem_date(day_start)
        try:
            found = seconds(o.next_rising(sun) if rising else o.next_setting(sun))
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            found = scan(o, sun, day_start, rising)
        if found is not None and found >= day_start + 86400:
            found = None
        if found is None:
            at_end = day_start if rising else day_start + 86400
            events.append("day" if edge_up(o, sun, at_end) else "night")
        else:
            events.append(found)
    return events


def locators(count, least, most, rng):
    out = []
    while len(out) < count:
        lat = rng.uniform(-most, most)
        if abs(lat) < least:
            continue
        out.append((round(lat, 4), round(rng.uniform(-180, 180), 4)))
    return out


def main():
    rng = random.Random(2027)
    places = [(p, 60) for p in locators(50, 0, 66, rng)] + [(p, 120) for p in locators(20, 66, 72, rng)]
    failures = []
    worst = {60: 0.0, 120: 0.0}
    polar_days = 0
    for (lat, lon), allowed in places:
        lines = subprocess.run([PROBE, "sun", str(lat), str(lon), str(YEAR)], check=True, capture_output=True,
                               text=True).stdout.split("\n")
        for line in filter(None, lines):
            date, rise, set_ = line.split()
            y, m, d = map(int, date.split("-"))
            day_start = (datetime.datetime(y, m, d) - EPOCH).total_seconds() - lon * 240
            for name, got, want in zip(("rise", "set"), (rise, set_), reference_day(lat, lon, day_start)):
                if isinstance(want, str):
                    polar_days += 1
                    if got != want:
                        failures.append(f"{lat} {lon} {date} {name}: {got}, reference {want}")
                elif got in ("day", "night"):
                    failures.append(f"{lat} {lon} {date} {name}: {got}, reference {want:.0f}")
                else:
                    off = abs(float(got) - want)
                    worst[allowed] = max(worst[allowed], off)
                    if off > allowed:
                        failures.append(f"{lat} {lon} {date} {name}: off by {off:.0f} s")
    print(f"{len(places)} places, every day of {YEAR}: worst {worst[60]:.1f} s up to 66 degrees, "
          f"{worst[120]:.1f} s up to 72 degrees; {polar_days} events without a time")
    for f in failures[:30]:
        print("FAIL", f)
    if polar_days == 0:
        print("FAIL no day without rising or setting was checked")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
