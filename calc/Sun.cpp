#include "calc/Sun.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180;
constexpr double SecondsPerDay = 86400;
constexpr double RefractionAllowanceDeg = 34.0 / 60;
constexpr double SemidiameterAt1AuDeg = 0.266563;

double Sin(double deg) { return std::sin(deg * Rad); }
double Cos(double deg) { return std::cos(deg * Rad); }

double Fold360(double deg) {
    deg = std::fmod(deg, 360);
    return deg < 0 ? deg + 360 : deg;
}

// The height of the disc's centre (seen from the earth's centre) at which its
// upper edge touches the refracted horizon of a place on the surface, from
// where the sun stands lower by its parallax (8.794" at 1 AU).
double EventHeightDeg(const SunPlace& sun) {
    const double parallaxDeg = 8.794 / 3600 * sun.SemidiameterDeg / SemidiameterAt1AuDeg;
    return -RefractionAllowanceDeg - sun.SemidiameterDeg + parallaxDeg;
}

// The moment of the sun's highest point nearest to `near`, at a longitude.
double NoonNear(double lonDeg, double near) {
    double noon = near;
    for (int i = 0; i < 3; ++i) {
        const double dayStart = std::floor(noon / SecondsPerDay) * SecondsPerDay;
        // Mean noon here, corrected by the equation of time.
        const double meanNoon = dayStart + SecondsPerDay / 2 - lonDeg * 240;
        double t = meanNoon - SunAt(noon).EquationOfTimeMin * 60;
        // Stay on the noon nearest to where we began.
        t += std::round((near - t) / SecondsPerDay) * SecondsPerDay;
        noon = t;
    }
    return noon;
}

// The rising (sign -1) or setting (+1) that belongs to the given noon; false
// when the sun stays above or below the event height at the time the search
// settles on (the hour angle held at noon or midnight).
bool EventOfNoon(double latDeg, double noon, int sign, double& at) {
    const double noonEquation = SunAt(noon).EquationOfTimeMin;
    double t = noon + sign * SecondsPerDay / 4;
    bool crosses = false;
    for (int i = 0; i < 10; ++i) {
        const SunPlace sun = SunAt(t);
        const double c = (Sin(EventHeightDeg(sun)) - Sin(latDeg) * Sin(sun.DeclinationDeg)) /
                         (Cos(latDeg) * Cos(sun.DeclinationDeg));
        crosses = c > -1 && c < 1;
        const double hourAngle = std::acos(c < -1 ? -1 : c > 1 ? 1 : c) / Rad;
        // The noon moves with the equation of time between noon and the event.
        const double next = noon + sign * hourAngle * 240 + (noonEquation - sun.EquationOfTimeMin) * 60;
        const bool settled = std::fabs(next - t) < 0.5;
        t = next;
        if (settled) break;
    }
    at = t;
    return crosses;
}

bool SunUp(double latDeg, double lonDeg, double t) {
    return SunElevationDeg(latDeg, lonDeg, t) > EventHeightDeg(SunAt(t));
}

}  // namespace

SunPlace SunAt(double utcSeconds) {
    const double julianDay = utcSeconds / SecondsPerDay + 2440587.5;
    const double T = (julianDay - 2451545) / 36525;  // Julian centuries since J2000.0
    const double meanLong = Fold360(280.46646 + T * (36000.76983 + T * 0.0003032));
    const double meanAnomaly = 357.52911 + T * (35999.05029 - 0.0001537 * T);
    const double eccentricity = 0.016708634 - T * (0.000042037 + 0.0000001267 * T);
    const double centre = Sin(meanAnomaly) * (1.914602 - T * (0.004817 + 0.000014 * T)) +
                          Sin(2 * meanAnomaly) * (0.019993 - 0.000101 * T) + Sin(3 * meanAnomaly) * 0.000289;
    const double trueLong = meanLong + centre;
    const double trueAnomaly = meanAnomaly + centre;
    const double radiusAu =
        1.000001018 * (1 - eccentricity * eccentricity) / (1 + eccentricity * Cos(trueAnomaly));
    const double omega = 125.04 - 1934.136 * T;
    const double apparentLong = trueLong - 0.00569 - 0.00478 * Sin(omega);
    const double meanObliquity = 23 + (26 + (21.448 - T * (46.815 + T * (0.00059 - T * 0.001813))) / 60) / 60;
    const double obliquity = meanObliquity + 0.00256 * Cos(omega);
    const double declination = std::asin(Sin(obliquity) * Sin(apparentLong)) / Rad;
    const double y = std::pow(std::tan(obliquity / 2 * Rad), 2);
    const double e = eccentricity;
    const double equationOfTime =
        4 / Rad *
        (y * Sin(2 * meanLong) - 2 * e * Sin(meanAnomaly) + 4 * e * y * Sin(meanAnomaly) * Cos(2 * meanLong) -
         0.5 * y * y * Sin(4 * meanLong) - 1.25 * e * e * Sin(2 * meanAnomaly));

    const double minutesOfDay = (utcSeconds - std::floor(utcSeconds / SecondsPerDay) * SecondsPerDay) / 60;
    double lon = -(minutesOfDay + equationOfTime - 720) / 4;
    lon = Fold360(lon + 180) - 180;
    return {declination, lon, equationOfTime, SemidiameterAt1AuDeg / radiusAu};
}

double SunElevationDeg(double latDeg, double lonDeg, double utcSeconds) {
    const SunPlace sun = SunAt(utcSeconds);
    const double hourAngle = lonDeg - sun.SubsolarLonDeg;
    const double s = Sin(latDeg) * Sin(sun.DeclinationDeg) + Cos(latDeg) * Cos(sun.DeclinationDeg) * Cos(hourAngle);
    return std::asin(s > 1 ? 1 : s < -1 ? -1 : s) / Rad;
}

SunDay SunriseSunset(double latDeg, double lonDeg, int year, int month, int day) {
    const double dayStart = DaysFromCivil(year, month, day) * SecondsPerDay - lonDeg * 240;
    const double dayEnd = dayStart + SecondsPerDay;
    const double noon = NoonNear(lonDeg, dayStart + SecondsPerDay / 2);
    SunDay result{};
    for (int sign : {-1, 1}) {
        SunEvent& event = sign < 0 ? result.Rise : result.Set;
        // The event of this day's noon or, near the day's ends, that of a
        // neighbouring noon: the first within the day.
        bool found = false;
        for (int k : {-1, 0, 1}) {
            double at;
            if (EventOfNoon(latDeg, noon + k * SecondsPerDay, sign, at) && at >= dayStart && at < dayEnd &&
                (!found || at < event.UtcSeconds)) {
                event = {SunEvent::Kind::Time, at};
                found = true;
            }
        }
        if (!found) {
            const bool up = SunUp(latDeg, lonDeg, sign < 0 ? dayStart : dayEnd);
            event = {up ? SunEvent::Kind::PolarDay : SunEvent::Kind::PolarNight, 0};
        }
    }
    return result;
}

SunDay SunriseSunsetOn(double latDeg, double lonDeg, double utcSeconds) {
    int year, month, day;
    CivilFromDays(static_cast<std::int64_t>(std::floor(utcSeconds / SecondsPerDay)), year, month, day);
    return SunriseSunset(latDeg, lonDeg, year, month, day);
}

std::string SunEventText(const SunEvent& event) {
    switch (event.What) {
        case SunEvent::Kind::PolarDay:
            return "Polartag";
        case SunEvent::Kind::PolarNight:
            return "Polarnacht";
        case SunEvent::Kind::Time:
            break;
    }
    const long long minutes = std::llround(event.UtcSeconds / 60);
    const long long ofDay = ((minutes % 1440) + 1440) % 1440;
    // Written out by hand: the library's formatted printing would bring its
    // whole floating-point formatter into the program with this file.
    const int hour = static_cast<int>(ofDay / 60), minute = static_cast<int>(ofDay % 60);
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

std::int64_t DaysFromCivil(int year, int month, int day) {
    // After H. Hinnant's civil calendar algorithms.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool ParseUtcTime(const std::string& text, double& utcSeconds) {
    // YYYY-MM-DDTHH:MM[:SS]Z, digits exactly where the pattern has them.
    const std::string shortForm = "dddd-dd-ddTdd:ddZ", longForm = "dddd-dd-ddTdd:dd:ddZ";
    const std::string& form = text.size() == longForm.size() ? longForm : shortForm;
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i]) return false;
    }
    const auto field = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    const int year = field(0, 4), month = field(5, 2), day = field(8, 2), hour = field(11, 2), minute = field(14, 2);
    const int second = &form == &longForm ? field(17, 2) : 0;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59) return false;
    int y, m, d;
    CivilFromDays(DaysFromCivil(year, month, day), y, m, d);
    if (d != day) return false;  // 31 April, 29 February of a common year
    utcSeconds = static_cast<double>(DaysFromCivil(year, month, day)) * SecondsPerDay + hour * 3600.0 +
                 minute * 60.0 + second;
    return true;
}
