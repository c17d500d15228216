#pragma once

#include <string>

#include "platform/rotator/RotatorCommand.h"

// Every text the user reads about the rotator is made here.

// "Rotor unter localhost:4533 nicht erreichbar", "Rotor meldet Fehler -8", ...
std::string RotatorFailureMessage(const RotatorFailure& failure, const RotatorAddress& address);

// "Rotor unter localhost:4533 erreichbar: Azimut 351°, Elevation 0°", in
// whole degrees.
std::string RotatorPositionMessage(const RotatorPosition& position, const RotatorAddress& address);

// The failure's message; for an answered AskPosition the position's; ""
// for a turn or stop that the controller took.
std::string RotatorOutcomeMessage(const RotatorOutcome& outcome);

// Raised by RotatorClient::Send when the program cannot receive the
// connection's messages (no window, full message queue).
inline constexpr char kRotatorClientBrokenMessage[] = "Rotorsteuerung nicht verfügbar";
