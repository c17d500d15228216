/*
 * Turns one or two locators into the plain degrees and kilometres a map drawing needs. The centre
 * is worked out first; with a second locator, its centre, the course to it and its box follow in
 * one go.
 */
#include "resources/MapScene.h"

#include "calc/Course.h"
#include "calc/Details.h"
#include "calc/Locator.h"

MapScene MapSceneFor(const std::string& locator1, const std::string& locator2) {
    MapScene scene{};
    const GridPoint centre = PlaceOnEarth(DecodeLocatorDegrees(locator1));
    scene.CentreLatDeg = static_cast<double>(centre.Latitude);
    scene.CentreLonDeg = static_cast<double>(centre.Longitude);
    // The scene began zeroed, so HasTarget is already false here and Target holds zeros.
    if (locator2.empty()) return scene;
    const ExactCourse course = ExactDistanceAndBearing(DecodeLocator(locator1), DecodeLocator(locator2));
    const GridPoint target = PlaceOnEarth(DecodeLocatorDegrees(locator2));
    const Subsquare box = SubsquareOf(locator2);
    scene.HasTarget = true;
    // Index 0 gives -90 or -180, so indices count from the south pole and from 180 degrees west;
    // index + 1 is the far edge.
    scene.Target = {static_cast<double>(target.Latitude),
                    static_cast<double>(target.Longitude),
                    static_cast<double>(course.Km),
                    static_cast<double>(course.BearingDeg),
                    static_cast<double>(box.LatIndex) / SubsquaresPerDegreeLat - 90,
                    static_cast<double>(box.LonIndex) / SubsquaresPerDegreeLon - 180,
                    static_cast<double>(box.LatIndex + 1) / SubsquaresPerDegreeLat - 90,
                    static_cast<double>(box.LonIndex + 1) / SubsquaresPerDegreeLon - 180};
    return scene;
}
