// What the map and the sun code compute, for the reference comparisons:
//   map_probe sun LAT LON YEAR
//     a line per day: YYYY-MM-DD RISE SET, each UTC seconds or "day"/"night"
//   map_probe land LAT LON SIZE coarse|fine
//     the land shares as a PGM picture on stdout, after a comment line
//     "# centre X rim R km K" (pixel coordinates, the rim's km)
//   map_probe night LAT LON SIZE UTCSECONDS
//     the night shares likewise
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/Azimuthal.h"
#include "calc/Sun.h"
#include "resources/MapPicture.h"

namespace {

std::string EventColumn(const SunEvent& e) {
    if (e.What == SunEvent::Kind::PolarDay) return "day";
    if (e.What == SunEvent::Kind::PolarNight) return "night";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", e.UtcSeconds);
    return text;
}

void WriteShares(const MapPicture& p, const std::vector<std::uint8_t>& shares) {
    std::printf("P5\n# centre %.6f rim %.6f km %.6f\n%d %d\n255\n", p.CentreX(), p.RimRadius(),
                AzimuthalProjection::RimKm(), p.Size(), p.Size());
    std::fwrite(shares.data(), 1, shares.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "sun") == 0) {
        const double lat = std::atof(argv[2]), lon = std::atof(argv[3]);
        const int year = std::atoi(argv[4]);
        for (std::int64_t d = DaysFromCivil(year, 1, 1); d < DaysFromCivil(year + 1, 1, 1); ++d) {
            int y, m, day;
            CivilFromDays(d, y, m, day);
            const SunDay s = SunriseSunset(lat, lon, y, m, day);
            std::printf("%04d-%02d-%02d %s %s\n", y, m, day, EventColumn(s.Rise).c_str(), EventColumn(s.Set).c_str());
        }
        return 0;
    }
    if (argc == 6 && (std::strcmp(argv[1], "land") == 0 || std::strcmp(argv[1], "night") == 0)) {
        MapScene scene{};
        scene.CentreLatDeg = std::atof(argv[2]);
        scene.CentreLonDeg = std::atof(argv[3]);
        const int size = std::atoi(argv[4]);
        const bool land = std::strcmp(argv[1], "land") == 0;
        const LandDetail detail = land && std::strcmp(argv[5], "fine") == 0 ? LandDetail::Fine : LandDetail::Coarse;
        MapPicture picture(size, 1, StandardMapColours(), detail);
        picture.Draw(scene, land ? 0 : std::atof(argv[5]));
        WriteShares(picture, land ? picture.LandShares() : picture.NightShares());
        return 0;
    }
    std::fputs("usage: map_probe sun LAT LON YEAR | land LAT LON SIZE coarse|fine | night LAT LON SIZE UTC\n", stderr);
    return 2;
}
