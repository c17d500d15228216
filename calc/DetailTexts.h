#pragma once

#include <string>

#include "calc/Details.h"

// The German texts about a calculation's details, Windows-1252 bytes like the
// result texts ("°" is 0xB0, the dash between two bounds an en dash, 0x96).

// A non-negative value rounded half up to the decimals, with a decimal
// comma: "150,1".
std::string DecimalCommaText(long double value, int decimals);

// "51,1875° N": degrees with four decimals and a decimal comma, then the
// letter of the hemisphere (positive for values >= 0).
std::string CoordinateText(long double degrees, char positive, char negative);

// "JO61UE: 51,1875° N 13,7083° O" (O for east, W for west).
std::string CentreText(const std::string& locator, const GridPoint& centreDeg);

// "WGS84: 150,1 Km, 351,3 °": the geodesic on the ellipsoid, its length and
// initial bearing to a tenth.
std::string Wgs84Text(const GeodesicLine& line);

// Sunrise and sunset at a subsquare centre on the UTC date of the moment:
//   JO61UE: Sonnenaufgang 02:50 UTC, Sonnenuntergang 19:24 UTC
//   JO61UE: Sonnenaufgang 00:37 UTC, Sonnenuntergang Polartag
//   JO61UE: Polarnacht   (neither rising nor setting that day)
std::string SunTimesText(const std::string& locator, const GridPoint& centreDeg, double utcSeconds);

// One figure per line, lines separated by "\r\n":
//   Rückrichtung: 171 °
//   Langer Weg: 39853 Km, 171 °
//   Genauigkeit: 144–156 Km, 348–354 °
//   WGS84: 150,1 Km, 351,3 °
//   JO61UE: 51,1875° N 13,7083° O
//   JO62QM: 52,5208° N 13,3750° O
std::string DetailsTooltipText(const CourseDetails& d);

// One line for the clipboard:
//   JO61UE – JO62QM: 150 Km, 351 °, Rückrichtung 171 °, Langer Weg 39853 Km, 171 °
std::string DetailsClipboardText(const CourseDetails& d);
