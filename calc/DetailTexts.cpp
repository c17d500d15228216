#include "calc/DetailTexts.h"

#include <cmath>

#include "calc/Course.h"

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

std::string CoordinateText(long double degrees, char positive, char negative) {
    const long double tenThousandths = RoundHalfUp(std::fabs(degrees) * 10000);
    std::string decimals = WholeNumberText(std::fmod(tenThousandths, 10000.0L));
    decimals.insert(0, 4 - decimals.size(), '0');
    return WholeNumberText(std::floor(tenThousandths / 10000)) + "," + decimals + "° " +
           (degrees >= 0 ? positive : negative);
}

std::string CentreText(const std::string& locator, const GridPoint& centreDeg) {
    return locator + ": " + CoordinateText(centreDeg.Latitude, 'N', 'S') + " " +
           CoordinateText(centreDeg.Longitude, 'O', 'W');
}

std::string DetailsTooltipText(const CourseDetails& d) {
    return "Rückrichtung: " + Deg(d.ReverseBearingDeg) + "\r\n" +                           //
           "Langer Weg: " + Km(d.LongPathKm) + ", " + Deg(d.LongPathBearingDeg) + "\r\n" +  //
           "Genauigkeit: " + BoundsText(d.Bounds) + "\r\n" +                                //
           CentreText(d.Locator1, d.Centre1) + "\r\n" +                                     //
           CentreText(d.Locator2, d.Centre2);
}

std::string DetailsClipboardText(const CourseDetails& d) {
    return d.Locator1 + " " + EnDash + " " + d.Locator2 + ": " + d.Short.DistanceText + ", " + d.Short.BearingText +
           ", Rückrichtung " + Deg(d.ReverseBearingDeg) + ", Langer Weg " + Km(d.LongPathKm) + ", " +
           Deg(d.LongPathBearingDeg);
}
