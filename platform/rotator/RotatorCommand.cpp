/*
 * Builds commands and the protocol lines for them; TurnTo stores a compass azimuth, and Line maps
 * it into the limits through TurnTarget only when the text is made.
 */
#include "platform/rotator/RotatorCommand.h"

#include "platform/rotator/RotatorBearing.h"

RotatorCommand RotatorCommand::TurnTo(int azimuth, std::optional<double> from) {
    const int folded = azimuth % 360;
    // The remainder keeps the sign of azimuth: -90 stays -90 and becomes 270.
    return {Kind::Turn, folded < 0 ? folded + 360 : folded, from};
}

std::string RotatorCommand::Line(const std::optional<RotatorLimits>& limits) const {
    switch (What) {
        case Kind::Turn:
            return "P " + std::to_string(TurnTarget(Azimuth, limits, From)) + " 0\n";
        case Kind::Stop:
            return "S\n";
        case Kind::AskPosition:
            break;
    }
    return "p\n";
}
