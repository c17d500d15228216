/*
 * Turns failures, positions and whole outcomes into the German texts shown to the user.
 * RotatorOutcomeMessage is the entry for a finished command and hands over to the other two. The
 * address appears where reachability is the point, not in the remaining failures.
 */
#include "platform/rotator/RotatorMessages.h"

#include <cmath>

namespace {

// Rounds without folding, so 359.6 reads 360° here and not 0°.
std::string WholeDegrees(double degrees) { return std::to_string(std::lround(degrees)) + "°"; }

}  // namespace

std::string RotatorFailureMessage(const RotatorFailure& failure, const RotatorAddress& address) {
    switch (failure.Kind) {
        case RotatorFailureKind::Unreachable:
            // Leaves the switch for the return at the end, which also gives the function a result
            // on every path.
            break;
        case RotatorFailureKind::Refused:
            return "Rotor meldet Fehler " + std::to_string(failure.Code);
        case RotatorFailureKind::NoAnswer:
            return "Rotor antwortet nicht";
        case RotatorFailureKind::Garbled:
            return "Rotor antwortet unverständlich";
        case RotatorFailureKind::ConnectionLost:
            return "Verbindung zum Rotor abgebrochen";
    }
    return "Rotor unter " + RotatorAddressText(address) + " nicht erreichbar";
}

std::string RotatorPositionMessage(const RotatorPosition& position, const RotatorAddress& address) {
    return "Rotor unter " + RotatorAddressText(address) + " erreichbar: Azimut " + WholeDegrees(position.Azimuth) +
           ", Elevation " + WholeDegrees(position.Elevation);
}

std::string RotatorOutcomeMessage(const RotatorOutcome& outcome) {
    // Tested first, because after a failure the position may be unset or hold only an azimuth.
    if (outcome.Failure) return RotatorFailureMessage(*outcome.Failure, outcome.Address);
    if (outcome.Command.What == RotatorCommand::Kind::AskPosition) {
        return RotatorPositionMessage(outcome.Position, outcome.Address);
    }
    return "";
}
