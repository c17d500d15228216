// The rotator's position as the program reads and shows it: when it asks
// (on a fake clock), which readings it believes, how it shows them, and
// which azimuth it sends for a turn within the controller's limits.
#include <gtest/gtest.h>

#include <string>

#include "platform/rotator/RotatorBearing.h"
#include "platform/rotator/RotatorExchange.h"
#include "platform/rotator/RotatorPolling.h"

using namespace std::chrono_literals;
using Millis = RotatorPolling::Millis;

namespace {

const RotatorLimits kHalfCircles{-180, 180, 0, 90};
const RotatorLimits kOverlap{0, 450, 0, 90};
const RotatorLimits kSimulated{-180, 450, 0, 90};  // rotctld -m 1

}  // namespace

TEST(RotatorPolling, IdleEveryFiveSecondsOneQuestionAtATime) {
    RotatorPolling polling;
    EXPECT_FALSE(polling.Due());  // off until a rotator is set
    polling.Start(1000ms);
    EXPECT_EQ(*polling.Due(), 1000ms);
    polling.Asked(1000ms);
    EXPECT_FALSE(polling.Due());  // the answer is awaited
    polling.Answered(10.0);
    EXPECT_EQ(*polling.Due(), 6000ms);
    // An answer slower than the interval: the next question goes at once.
    polling.Asked(6000ms);
    polling.Answered(10.0);
    polling.Asked(11000ms);
    polling.Answered(10.0);  // came at 17000
    EXPECT_LE(*polling.Due(), 17000ms);
    polling.Stop();
    EXPECT_FALSE(polling.Due());
}

TEST(RotatorPolling, OftenAfterATurnUntilTwoReadingsAgree) {
    RotatorPolling polling;
    polling.Start(0ms);
    polling.Asked(0ms);
    polling.Answered(0.0);
    polling.Turned(100ms);  // the turn command was taken
    EXPECT_TRUE(polling.Turning());
    EXPECT_LE(*polling.Due(), 100ms);  // the first reading of the turn at once
    Millis t = 100ms;
    // Readings of a rotator on its way, then standing: the same reading twice ends it.
    const double readings[] = {0.7, 3.3, 5.9, 8.5, 9.0, 9.0};
    for (double azimuth : readings) {
        ASSERT_TRUE(polling.Turning());
        t = std::max(t, *polling.Due());
        polling.Asked(t);
        polling.Answered(azimuth);
        if (polling.Turning()) {
            EXPECT_LE(*polling.Due() - t, 500ms);
        }
    }
    EXPECT_FALSE(polling.Turning());
    EXPECT_EQ(*polling.Due() - t, RotatorPolling::kIdleInterval);

    // A turn while a question is out: the next one comes the interval after it.
    polling.Asked(t + 1000ms);
    polling.Turned(t + 1100ms);
    EXPECT_FALSE(polling.Due());
    polling.Answered(9.0);  // the first reading since the command: it does not agree with anything yet
    EXPECT_TRUE(polling.Turning());
    EXPECT_EQ(*polling.Due(), t + 1000ms + RotatorPolling::kTurningInterval);

    // A failure: back to idle, and the next question reconnects.
    polling.Asked(t + 2000ms);
    polling.Failed();
    EXPECT_FALSE(polling.Turning());
    EXPECT_EQ(*polling.Due(), t + 2000ms + RotatorPolling::kIdleInterval);
}

TEST(RotatorPosition, PossiblePositionsAndTexts) {
    const struct {
        double azimuth, elevation;
        std::optional<RotatorLimits> limits;
        bool possible;
    } positions[] = {
        {-9, 0, kHalfCircles, true},       {405, 0, kOverlap, true},      {450.5, 0, kOverlap, true},
        {452, 0, kOverlap, false},         {-9, 0, kOverlap, false},      {181.5, 0, kHalfCircles, false},
        {0, 91.5, kHalfCircles, false},    {1000, 0, std::nullopt, false}, {999.999999999, 999, std::nullopt, false},
        {-999, 0, std::nullopt, false},    {720, 0, std::nullopt, true},  {-360, -90, std::nullopt, true},
        {0, 999, std::nullopt, false},     {0, 0, std::nullopt, true},
    };
    for (const auto& p : positions) {
        EXPECT_EQ(PossiblePosition({p.azimuth, p.elevation}, p.limits), p.possible) << p.azimuth << " " << p.elevation;
    }
    const struct {
        double azimuth;
        int compass;
        const char* text;
    } shown[] = {
        {123, 123, "Rotor: 123 °"},  {0, 0, "Rotor: 0 °"},
        {359.4, 359, "Rotor: 359 °"}, {359.6, 0, "Rotor: 0 °"}, {360.4, 0, "Rotor: 0 °"}, {360.6, 1, "Rotor: 361 ° (Überlauf)"},
        {405, 45, "Rotor: 405 ° (Überlauf)"}, {450, 90, "Rotor: 450 ° (Überlauf)"},
        {-9, 351, "Rotor: 351 ° (Überlauf)"}, {-0.4, 0, "Rotor: 0 °"},
        {-180, 180, "Rotor: 180 ° (Überlauf)"},
    };
    for (const auto& s : shown) {
        EXPECT_EQ(WholeCompassDegrees(s.azimuth), s.compass) << s.azimuth;
        EXPECT_EQ(RotorPositionText(s.azimuth), s.text) << s.azimuth;
    }
}

TEST(RotatorPosition, TurnTargetWithinTheLimitsByTheShorterTurn) {
    const struct {
        int bearing;
        std::optional<RotatorLimits> limits;
        std::optional<double> from;
        int sent;
    } cases[] = {
        {351, kHalfCircles, 0.0, -9},        // the only way within -180..180
        {351, kHalfCircles, std::nullopt, -9},
        {180, kHalfCircles, 170.0, 180},     // both ends reach south: the nearer one
        {180, kHalfCircles, -170.0, -180},
        {10, kOverlap, 400.0, 370},          // 30 degrees back rather than 390
        {10, kOverlap, 100.0, 10},
        {10, kOverlap, std::nullopt, 10},    // position unknown: the plain bearing
        {100, kOverlap, 400.0, 100},         // 440 would be nearer, but lies past the stop
        {351, kSimulated, 0.0, -9},          // rotctld -m 1 from its start
        {351, kSimulated, 300.0, 351},
        {171, kSimulated, 351.0, 171},
        {531, kSimulated, -9.0, 171},        // the long path, folded first
        {351, std::nullopt, 0.0, 351},       // limits unknown
        {200, RotatorLimits{0, 90, 0, 90}, 0.0, 200},  // out of reach: the controller says so
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnTarget(c.bearing, c.limits, c.from), c.sent) << c.bearing << " from " << c.from.value_or(-1);
    }
    EXPECT_EQ(RotatorCommand::TurnTo(351, 0.0).Line(kHalfCircles), "P -9 0\n");
    EXPECT_EQ(RotatorCommand::TurnTo(10, 400.0).Line(kOverlap), "P 370 0\n");
}

// The limits are read once on a new connection before its first command.
TEST(RotatorLimitsReading, DumpStateBeforeTheCommand) {
    using Step = RotatorExchange::Step;
    using Kind = RotatorFailureKind;
    const std::string v1 =
        "1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\nsouth_zero=0\n"
        "rot_type=AzEl\ndone\n";
    const struct {
        std::string limits;
        bool known;
        std::optional<Kind> failure;  // of the limits' answer
    } cases[] = {
        {v1, true, std::nullopt},
        {"0\n1\n-180.000000\n450.000000\n0.000000\n90.000000\n", true, std::nullopt},  // version 0
        {"RPRT -11\n", false, std::nullopt},  // not offered: the command goes on without
        {"RPRT 0\n", false, std::nullopt},
        {"1\n1\nmin_az=-180\ndone\n", false, std::nullopt},
        {"Hallo\n", false, Kind::Garbled},
        {"1\n1\nmin_az=abc\ndone\n", false, Kind::Garbled},
        {"1\n1\nno equals sign\ndone\n", false, Kind::Garbled},
        {"1\n1\nmin_az=450\nmax_az=-180\nmin_el=0\nmax_el=90\ndone\n", false, Kind::Garbled},
        {"1\n1\nmin_az=-999\nmax_az=450\nmin_el=0\nmax_el=90\ndone\n", false, Kind::Garbled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limits);
        RotatorExchange exchange;
        exchange.Start(RotatorCommand::TurnTo(351, 0.0), 0ms, {false, true, std::nullopt});
        EXPECT_EQ(exchange.TakeOutgoing(), "");
        exchange.Connected(10ms);
        EXPECT_EQ(exchange.Current(), Step::Limits);
        EXPECT_EQ(exchange.TakeOutgoing(), "\\dump_state\n");
        EXPECT_EQ(*exchange.Deadline(), 2010ms);
        exchange.Received(c.limits.data(), c.limits.size(), 20ms);
        if (c.failure) {
            ASSERT_EQ(exchange.Current(), Step::Failed);
            EXPECT_EQ(exchange.Failure()->Kind, *c.failure);
            continue;
        }
        ASSERT_EQ(exchange.Current(), Step::Answer);
        EXPECT_EQ(*exchange.Deadline(), 2020ms);  // the command has its own
        EXPECT_EQ(exchange.Limits().has_value(), c.known);
        EXPECT_EQ(exchange.TakeOutgoing(), c.known ? "P -9 0\n" : "P 351 0\n");
        EXPECT_EQ(exchange.TakeOutgoing(), "");  // once
        exchange.Received("RPRT 0\n", 7, 30ms);
        EXPECT_EQ(exchange.Current(), Step::Done);
    }

    // A connection that stands with its limits: the command goes out at once,
    // and a position is checked against them.
    RotatorExchange exchange;
    exchange.Start(RotatorCommand::AskPosition(), 0ms, {true, false, kOverlap});
    EXPECT_EQ(exchange.Current(), Step::Answer);
    EXPECT_EQ(exchange.TakeOutgoing(), "p\n");
    exchange.Received("405.000000\n0.000000\n", 21, 5ms);
    EXPECT_EQ(exchange.Current(), Step::Done);
    EXPECT_EQ(exchange.Position().Azimuth, 405.0);
    exchange.Start(RotatorCommand::AskPosition(), 0ms, {true, false, kHalfCircles});
    exchange.TakeOutgoing();
    exchange.Received("405.000000\n0.000000\n", 21, 5ms);
    ASSERT_EQ(exchange.Current(), Step::Failed);
    EXPECT_EQ(exchange.Failure()->Kind, RotatorFailureKind::Garbled);
}
