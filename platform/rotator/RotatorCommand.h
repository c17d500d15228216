#pragma once

#include <optional>
#include <string>

#include "platform/rotator/RotatorAddress.h"
#include "platform/rotator/RotatorPosition.h"

// One command for the rotator controller.
struct RotatorCommand {
    enum class Kind { Turn, Stop, AskPosition };

    Kind What = Kind::AskPosition;
    int Azimuth = 0;  // whole degrees 0..359; for Turn only
    // Where the antenna stands, when known; for Turn only.
    std::optional<double> From;

    // Any whole number of degrees, folded into 0..359, so that the long
    // path can be given as the short bearing + 180.
    static RotatorCommand TurnTo(int azimuth, std::optional<double> from = std::nullopt);
    static RotatorCommand Stop() { return {Kind::Stop, 0, std::nullopt}; }
    static RotatorCommand AskPosition() { return {Kind::AskPosition, 0, std::nullopt}; }

    // The line sent: "P 351 0\n" (elevation always 0; the azimuth chosen
    // within the limits, see TurnTarget), "S\n" or "p\n".
    std::string Line(const std::optional<RotatorLimits>& limits = std::nullopt) const;
};

enum class RotatorFailureKind {
    Unreachable,     // name unknown, connection refused or not made in time
    Refused,         // the controller answered with an error number
    NoAnswer,        // no whole answer in time
    Garbled,         // an answer outside the protocol, or a line too long
    ConnectionLost,  // the connection ended or broke before the whole answer
};

struct RotatorFailure {
    RotatorFailureKind Kind = RotatorFailureKind::Unreachable;
    int Code = 0;  // the controller's error number (negative); for Refused only
};

// How one command ended.
struct RotatorOutcome {
    RotatorAddress Address;
    RotatorCommand Command;
    std::optional<RotatorFailure> Failure;  // none: the controller took the command
    RotatorPosition Position;               // for AskPosition without failure
    std::optional<RotatorLimits> Limits;    // as the controller told them on this connection
};
