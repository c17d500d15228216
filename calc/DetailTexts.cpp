/*
 * Turns finished calculation figures into German display strings. Numbers are rounded and
 * formatted by a few small helpers, which the tooltip and clipboard texts then join with fixed
 * labels. Both of those read fields that AddDetails fills, so a CourseDetails fresh from
 * ShortCourseOf is not enough.
 */
#include "calc/DetailTexts.h"

#include <cmath>

#include "calc/Course.h"
#include "calc/Sun.h"

namespace {

const char* const EnDash = "\x96";

std::string Km(long double km) { return WholeNumberText(km) + " Km"; }
std::string Deg(long double deg) { return WholeNumberText(deg) + " °"; }

// "144–156 Km, 348–354 °"; a bearing range runs clockwise and may pass north.
std::string BoundsText(const Precision& p) {
    return WholeNumberText(p.LeastKm) + EnDash + Km(p.GreatestKm) + ", " + WholeNumberText(p.BearingFromDeg) + EnDash +
           Deg(p.BearingToDeg);
}

}  // namespace

std::string DecimalCommaText(long double value, int decimals) {
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Rounding comes before the split so that a carry reaches the whole part: 9.96 to one decimal
    // scales to 99.6, rounds to 100 and gives "10,0".
    const long double scaled = RoundHalfUp(value * scale);
    std::string fraction = WholeNumberText(std::fmod(scaled, scale));
    // Restores leading zeros lost in the number: 13.0083 to four decimals leaves 83, padded to
    // "0083". Needs decimals of at least 1, since the fraction has at least one digit and the
    // unsigned count would wrap.
    fraction.insert(0, decimals - fraction.size(), '0');
    return WholeNumberText(std::floor(scaled / scale)) + "," + fraction;
}

std::string CoordinateText(long double degrees, char positive, char negative) {
    // The sign survives only in the letter, as DecimalCommaText takes no negative values.
    return DecimalCommaText(std::fabs(degrees), 4) + "° " + (degrees >= 0 ? positive : negative);
}

std::string Wgs84Text(const GeodesicLine& line) {
    // The bearing is below 360 before rounding, but 359.96 still prints as "360,0".
    return "WGS84: " + DecimalCommaText(line.DistanceM / 1000, 1) + " Km, " +
           DecimalCommaText(InitialBearingDeg(line), 1) + " °";
}

std::string CentreText(const std::string& locator, const GridPoint& centreDeg) {
    return locator + ": " + CoordinateText(centreDeg.Latitude, 'N', 'S') + " " +
           CoordinateText(centreDeg.Longitude, 'O', 'W');
}

std::string SunTimesText(const std::string& locator, const GridPoint& centreDeg, double utcSeconds) {
    const SunDay sun = SunriseSunsetOn(static_cast<double>(centreDeg.Latitude),
                                       static_cast<double>(centreDeg.Longitude), utcSeconds);
    // One text serves for both events when neither has a time and they agree in kind.
    if (sun.Rise.What != SunEvent::Kind::Time && sun.Rise.What == sun.Set.What)
        return locator + ": " + SunEventText(sun.Rise);
    // Decided for each event separately, since one may have a time while the other has none.
    const auto text = [](const SunEvent& e) {
        return SunEventText(e) + (e.What == SunEvent::Kind::Time ? " UTC" : "");
    };
    return locator + ": Sonnenaufgang " + text(sun.Rise) + ", Sonnenuntergang " + text(sun.Set);
}

std::string DetailsTooltipText(const CourseDetails& d) {
    return "Rückrichtung: " + Deg(d.ReverseBearingDeg) + "\r\n" +                           //
           "Langer Weg: " + Km(d.LongPathKm) + ", " + Deg(d.LongPathBearingDeg) + "\r\n" +  //
           "Genauigkeit: " + BoundsText(d.Bounds) + "\r\n" +                                //
           Wgs84Text(d.Wgs84) + "\r\n" +                                                   //
           CentreText(d.Locator1, d.Centre1) + "\r\n" +                                     //
           CentreText(d.Locator2, d.Centre2);
}

std::string DetailsClipboardText(const CourseDetails& d) {
    return d.Locator1 + " " + EnDash + " " + d.Locator2 + ": " + d.Short.DistanceText + ", " + d.Short.BearingText +
           ", Rückrichtung " + Deg(d.ReverseBearingDeg) + ", Langer Weg " + Km(d.LongPathKm) + ", " +
           Deg(d.LongPathBearingDeg);
}
