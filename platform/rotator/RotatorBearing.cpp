/*
 * Judges whether a reported position is believable, words the azimuth for the user and picks which
 * full-turn variant of a bearing to send. Folded serves both the display and the target choice.
 * Unknown limits mean kAnyController for the check and the plain 0..359 bearing for the target.
 */
#include "platform/rotator/RotatorBearing.h"

#include <cmath>
#include <cstdlib>

namespace {

// How far past a limit a reading is still believed.
constexpr double kLimitSlack = 1.0;
constexpr RotatorLimits kAnyController{-360, 720, -90, 180};

bool Within(double value, double low, double high) { return value >= low - kLimitSlack && value <= high + kLimitSlack; }

int Folded(long degrees) {
    const long folded = degrees % 360;
    return static_cast<int>(folded < 0 ? folded + 360 : folded);
}

}  // namespace

bool PossiblePosition(const RotatorPosition& position, const std::optional<RotatorLimits>& limits) {
    const RotatorLimits& l = limits ? *limits : kAnyController;
    return Within(position.Azimuth, l.MinAzimuth, l.MaxAzimuth) &&
           Within(position.Elevation, l.MinElevation, l.MaxElevation);
}

int WholeCompassDegrees(double azimuth) { return Folded(std::lround(azimuth)); }

std::string RotorPositionText(double azimuth) {
    // A reading that rounds to a full turn is north, as the compass shows it.
    const long whole = std::lround(azimuth);
    const bool overlap = whole < 0 || whole > 360;
    // Past 360 the number is kept: 405 stays 405, while -9 becomes 351 and 360 becomes 0.
    const long shown = overlap && whole > 360 ? whole : Folded(whole);
    return "Rotor: " + std::to_string(shown) + " °" + (overlap ? " (Überlauf)" : "");
}

int TurnTarget(int bearing, const std::optional<RotatorLimits>& limits, std::optional<double> from) {
    const int plain = Folded(bearing);
    if (!limits) return plain;
    std::optional<int> best;
    for (int turns = -2; turns <= 2; ++turns) {
        const int candidate = plain + 360 * turns;
        if (candidate < limits->MinAzimuth || candidate > limits->MaxAzimuth) continue;
        // With limits -180..540 and from 10, bearing 350 costs 20 as -10 and 340 as 350, so -10 is
        // sent. Without a position the plain bearing costs 0 and the others at least 1.
        const auto cost = [&](int c) { return from ? std::abs(c - *from) : (c == plain ? 0.0 : std::abs(c) + 1.0); };
        if (!best || cost(candidate) < cost(*best)) best = candidate;
    }
    return best ? *best : plain;
}
