#pragma once

#include <cstdint>
#include <string>

// The sun after the published solar equations (Meeus' low-precision series,
// as the NOAA solar calculator uses them): where it stands over the earth,
// and when it rises and sets. Times are UTC seconds since 1970-01-01.

struct SunPlace {
    double DeclinationDeg;     // latitude of the point under the sun
    double SubsolarLonDeg;     // longitude of the point under the sun, -180 to 180, east positive
    double EquationOfTimeMin;  // apparent less mean solar time
    double SemidiameterDeg;    // the disc's apparent radius
};

SunPlace SunAt(double utcSeconds);

// The sun's height above the horizon at a place, in degrees, without
// refraction (geocentric: the sun is far enough that the observer's place on
// the earth moves it by less than 9").
double SunElevationDeg(double latDeg, double lonDeg, double utcSeconds);

// Sunrise and sunset of one day: the day that runs from local mean midnight
// to local mean midnight at the place's longitude, named by its UTC date.
// Rising and setting are the moments the upper edge of the disc crosses 34'
// below the horizon (refraction's usual allowance).
struct SunEvent {
    enum class Kind { Time, PolarDay, PolarNight } What;
    double UtcSeconds;  // for Kind::Time
};

struct SunDay {
    SunEvent Rise, Set;
};

// A day without rising reads PolarDay when the sun is up as the day begins,
// PolarNight when it is down; a day without setting likewise by the sun at
// the day's end.
SunDay SunriseSunset(double latDeg, double lonDeg, int year, int month, int day);
// The same for the UTC date of a moment.
SunDay SunriseSunsetOn(double latDeg, double lonDeg, double utcSeconds);

// "05:42" (UTC, to the nearest minute), "Polartag" or "Polarnacht".
std::string SunEventText(const SunEvent& event);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back; seconds into a date and time.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

// "2027-06-21T12:00Z" or "2027-06-21T12:00:30Z" to UTC seconds; false for
// anything else, including dates that do not exist.
bool ParseUtcTime(const std::string& text, double& utcSeconds);
