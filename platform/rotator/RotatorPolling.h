#pragma once

#include <chrono>
#include <optional>

// When to ask the controller where the antenna stands, without any I/O:
// often while it turns (after a turn command, until two readings in a row
// agree), rarely when idle. One question at a time: the next is due an
// interval after the last went out, or at once when its answer came later.
class RotatorPolling {
public:
    using Millis = std::chrono::milliseconds;

    static constexpr Millis kTurningInterval{400};
    static constexpr Millis kIdleInterval{5000};
    // Two readings this close are the same: the rotator stands.
    static constexpr double kStandingDegrees = 0.05;

    // Polling begins (a rotator is set): the first question is due now.
    void Start(Millis now);
    // Polling ends; nothing is due.
    void Stop();
    // A turn command was sent: questions are due often from now on.
    void Turned(Millis now);
    // A question went out.
    void Asked(Millis now);
    // Its answer: the azimuth read.
    void Answered(double azimuth);
    // It failed.
    void Failed();
    // It was given up for a command; nothing is learnt from it.
    void Dropped() { asking_ = false; }

    // When the next question goes out; none while one is out or polling is off.
    std::optional<Millis> Due() const;
    bool Turning() const { return turning_; }

private:
    bool on_ = false;
    bool asking_ = false;
    bool turning_ = false;
    Millis last_{0};  // when the last question went out
    std::optional<double> previous_;  // the reading before, since the last turn command
};
