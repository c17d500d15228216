/*
 * Keeps the time of the last question and derives the next from it, with a short interval while
 * turning and a long one when idle.
 */
#include "platform/rotator/RotatorPolling.h"

#include <algorithm>
#include <cmath>

void RotatorPolling::Start(Millis now) {
    *this = {};
    on_ = true;
    // Started at 10000 ms, last_ becomes 5000 and Due gives 10000, which is now.
    last_ = now - kIdleInterval;
}

void RotatorPolling::Stop() { *this = {}; }

void RotatorPolling::Turned(Millis now) {
    if (!on_) return;
    turning_ = true;
    previous_.reset();
    // The first reading of the turn is wanted soon, but after the command.
    if (!asking_) last_ = std::min(last_, now - kTurningInterval);
}

void RotatorPolling::Asked(Millis now) {
    asking_ = true;
    last_ = now;
}

void RotatorPolling::Answered(double azimuth) {
    asking_ = false;
    // Readings of 100.00 and 100.03 end the turn; a single reading never does.
    if (turning_ && previous_ && std::fabs(azimuth - *previous_) < kStandingDegrees) turning_ = false;
    previous_ = azimuth;
}

void RotatorPolling::Failed() {
    asking_ = false;
    turning_ = false;
    previous_.reset();
}

std::optional<RotatorPolling::Millis> RotatorPolling::Due() const {
    if (!on_ || asking_) return std::nullopt;
    return last_ + (turning_ ? kTurningInterval : kIdleInterval);
}
