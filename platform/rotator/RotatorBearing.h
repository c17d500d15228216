#pragma once

#include <optional>
#include <string>

#include "platform/rotator/RotatorPosition.h"

// Whether a controller can report position: inside its limits, or before
// they are known inside what any controller reports (azimuth -360..720,
// elevation -90..180). A reading a little past a limit (a rotator that
// overshoots its stop, a limit rounded) is still taken.
bool PossiblePosition(const RotatorPosition& position, const std::optional<RotatorLimits>& limits);

// The azimuth in whole degrees 0..359, as the compass shows it.
int WholeCompassDegrees(double azimuth);

// "Rotor: 123 °"; past 360 as reported and marked, "Rotor: 405 ° (Überlauf)";
// below 0 as the same direction on the compass, marked: "Rotor: 351 ° (Überlauf)";
// a reading that rounds to 360 as north, "Rotor: 0 °", as the compass shows it.
std::string RotorPositionText(double azimuth);

// The azimuth to send for a turn to bearing (whole degrees, any; folded
// into 0..359): of the ways to say it (bearing + a multiple of 360) within
// the limits, the one the antenna reaches by the shorter turn from where
// it stands. Before its position is known, the one in 0..359 if the limits
// hold it. Without known limits, or when none fits, the bearing in 0..359.
int TurnTarget(int bearing, const std::optional<RotatorLimits>& limits, std::optional<double> from);
