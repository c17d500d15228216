// One rotator command on a fake clock: the answers taken and refused, the
// bound on a line, the two deadlines, and how each failure is told.
#include <gtest/gtest.h>

#include <string>

#include "platform/rotator/RotatorExchange.h"
#include "platform/rotator/RotatorMessages.h"

using namespace std::chrono_literals;
using Step = RotatorExchange::Step;
using Kind = RotatorFailureKind;

namespace {

// Drives one RotatorExchange by hand with the events a socket and a timer would deliver, each
// given its own time, so no test waits or opens a connection. Start enters the connect step,
// Connected moves on to the answer, and received bytes are gathered until the exchange is done or
// has failed; a close, a socket error or a tick past the deadline can end it sooner. Start also
// clears the previous outcome, which is why the tests run several commands through the same
// object. The command lines and the user's texts are checked without the fixture.
class ExchangeTest : public ::testing::Test {
public:
    RotatorExchange exchange;

    // Connected at t, the command sent.
    void AwaitingAnswerAt(const RotatorCommand& command, RotatorExchange::Millis t) {
        // Both calls use the same t, so the answer is due by t + 2000 ms. Start may follow a
        // finished or failed command directly.
        exchange.Start(command, t);
        exchange.Connected(t);
    }
    void Receive(const std::string& bytes, RotatorExchange::Millis t) {
        // Passing the size along lets zero bytes inside an answer reach the exchange.
        exchange.Received(bytes.data(), bytes.size(), t);
    }
    void ExpectFailure(Kind kind, int code = 0) {
        EXPECT_EQ(exchange.Current(), Step::Failed);
        EXPECT_FALSE(exchange.Running());
        EXPECT_FALSE(exchange.Deadline());
        // The assertion leaves this helper before an empty failure is dereferenced; the calling
        // test goes on.
        ASSERT_TRUE(exchange.Failure());
        EXPECT_EQ(exchange.Failure()->Kind, kind);
        EXPECT_EQ(exchange.Failure()->Code, code);
    }
};

// The command decides which answer counts: a turn or a stop is answered by one RPRT line, a
// position by two lines with a number each. A negative RPRT code refuses any of the three.
const RotatorCommand kTurn = RotatorCommand::TurnTo(351);
const RotatorCommand kStop = RotatorCommand::Stop();
const RotatorCommand kAsk = RotatorCommand::AskPosition();

}  // namespace

TEST(RotatorCommand, LinesAndFoldedAzimuth) {
    EXPECT_EQ(RotatorCommand::Stop().Line(), "S\n");
    EXPECT_EQ(RotatorCommand::AskPosition().Line(), "p\n");
    // Any whole number of degrees is folded into 0 to 359: 531 becomes 171, 725 becomes 5 and 360
    // becomes 0. The negative cases matter because the C++ remainder keeps the sign: -9 % 360 is
    // -9, while the line must say 351.
    const struct {
        int given;
        const char* line;
    } turns[] = {{351, "P 351 0\n"}, {351 + 180, "P 171 0\n"}, {0, "P 0 0\n"},    {359, "P 359 0\n"},
                 {360, "P 0 0\n"},   {725, "P 5 0\n"},         {-9, "P 351 0\n"}, {-360, "P 0 0\n"}};
    for (const auto& t : turns) {
        EXPECT_EQ(RotatorCommand::TurnTo(t.given).Line(), t.line) << t.given;
    }
}

TEST_F(ExchangeTest, TurnFromStartToAnswerWithItsDeadlines) {
    exchange.Start(kTurn, 1000ms);
    EXPECT_EQ(exchange.Current(), Step::Connect);
    // Each step has 2000 ms of its own. The connection is due by 1000 + 2000; once it stands at
    // 1500, the answer is due by 1500 + 2000, and time left over from connecting is not added.
    EXPECT_EQ(*exchange.Deadline(), 3000ms);
    exchange.Connected(1500ms);
    EXPECT_EQ(exchange.Current(), Step::Answer);
    EXPECT_EQ(*exchange.Deadline(), 3500ms);
    Receive("RP", 1600ms);
    Receive("RT 0", 1700ms);
    EXPECT_TRUE(exchange.Running());
    EXPECT_EQ(*exchange.Deadline(), 3500ms);  // parts of the answer do not extend it
    Receive("\nAnything after the answer", 1800ms);
    EXPECT_EQ(exchange.Current(), Step::Done);
    EXPECT_FALSE(exchange.Failure());
    EXPECT_FALSE(exchange.Deadline());

    // The same object serves the next command from scratch.
    AwaitingAnswerAt(kAsk, 5000ms);
    // Only the first of the two lines has come when the connection ends, so the position is
    // incomplete and the command fails.
    Receive("12.5\n", 5100ms);
    exchange.Closed(5200ms);
    ExpectFailure(Kind::ConnectionLost);
    AwaitingAnswerAt(kAsk, 6000ms);
    EXPECT_FALSE(exchange.Failure());
    // An azimuth of 1.0 shows that the 12.5 left over from the broken command was dropped and not
    // taken as the first line of this answer.
    Receive("1.00\n2.00\n", 6100ms);
    EXPECT_EQ(exchange.Current(), Step::Done);
    EXPECT_EQ(exchange.Position().Azimuth, 1.0);
}

TEST_F(ExchangeTest, AnswersTakenWholeAndByteByByte) {
    struct Case {
        RotatorCommand command;
        std::string answer;
        bool done;
        Kind kind;  // when not done
        int code;
        double azimuth, elevation;  // when done asking the position
    };
    // Several cases sit in pairs on either side of a limit. An error code has at most four digits
    // and no leading zero, so -9999 is a refusal but -10000 and -08 are garbled. A position may
    // have nine decimals but not ten, and needs digits on both sides of its point. RPRT 0 is
    // success for a turn or a stop, yet garbled for a position, which needs its numbers.
    const Case cases[] = {
        {kTurn, "RPRT 0\n", true, {}, 0, 0, 0},
        {kTurn, "RPRT 0\r\n", true, {}, 0, 0, 0},
        {kStop, "RPRT 0\n", true, {}, 0, 0, 0},
        {kTurn, "RPRT -8\n", false, Kind::Refused, -8, 0, 0},
        {kStop, "RPRT -1\n", false, Kind::Refused, -1, 0, 0},
        {kTurn, "RPRT -9999\n", false, Kind::Refused, -9999, 0, 0},
        {kAsk, "RPRT -5\n", false, Kind::Refused, -5, 0, 0},
        {kAsk, "351.00\n0.00\n", true, {}, 0, 351.0, 0.0},
        {kAsk, "-12.5\r\n45\r\n", true, {}, 0, -12.5, 45.0},
        {kAsk, "0.123456789\n90.000000\n", true, {}, 0, 0.123456789, 90.0},
        // Outside the protocol.
        {kTurn, "RPRT 8\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "RPRT -0\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "RPRT -08\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "RPRT -10000\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "RPRT  0\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "RPRT 0 \n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "rprt 0\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "\n", false, Kind::Garbled, 0, 0, 0},
        {kTurn, "351.00\n0.00\n", false, Kind::Garbled, 0, 0, 0},
        {kStop, "set_pos: 351 0\nRPRT 0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "RPRT 0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "351,00\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "1000\n0\n", false, Kind::Garbled, 0, 0, 0},
        // Positions no controller stands at, before its limits are known.
        {kAsk, "999.999999999\n999\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "999\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "-999\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "0\n999\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "351.\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, ".5\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "+5\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "0.1234567890\n0\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "351.00\nRPRT -8\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, "get_pos:\nAzimuth: 351.00\n", false, Kind::Garbled, 0, 0, 0},
        {kAsk, std::string("1\0\n0\n", 5), false, Kind::Garbled, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // TCP may split an answer anywhere, so the outcome must not depend on the pieces. Byte by
        // byte, a garbled answer also goes on arriving after the failure: the RPRT 0 that follows
        // the set_pos line must not turn it into success.
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.command.Line()) + " answered " + c.answer + (byteByByte ? " bytewise" : ""));
            AwaitingAnswerAt(c.command, 0ms);
            const std::string& answer = c.answer;
            if (byteByByte) {
                for (char ch : answer) Receive(std::string(1, ch), 10ms);
            } else {
                Receive(answer, 10ms);
            }
            if (c.done) {
                EXPECT_EQ(exchange.Current(), Step::Done);
                EXPECT_FALSE(exchange.Failure());
                EXPECT_DOUBLE_EQ(exchange.Position().Azimuth, c.azimuth);
                EXPECT_DOUBLE_EQ(exchange.Position().Elevation, c.elevation);
            } else {
                ExpectFailure(c.kind, c.code);
            }
        }
    }
}

TEST_F(ExchangeTest, LineLongerThanTheBoundFailsAtOnce) {
    AwaitingAnswerAt(kAsk, 0ms);
    // Nothing here ends the line, so the next byte alone takes it over the bound, and the failure
    // comes without a line end or a deadline.
    Receive(std::string(RotatorExchange::kMaxLineBytes, '1'), 10ms);
    EXPECT_TRUE(exchange.Running());  // a whole line may be that long
    Receive("1", 20ms);
    ExpectFailure(Kind::Garbled);

    // An endless line: given up after the bound, without waiting for more.
    AwaitingAnswerAt(kTurn, 0ms);
    Receive(std::string(1 << 20, 'x'), 10ms);
    ExpectFailure(Kind::Garbled);
}

TEST_F(ExchangeTest, EachStepFailsOneMillisecondAfterItsDeadline) {
    // Both rounds come to the same deadline of 3000 ms: connecting starts at 1000, or the answer
    // is awaited from 1000 after a start at 0. Were the answer's time counted from Start, it would
    // be over at 2000 and the first tick would already fail.
    for (const bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "answer" : "connect");
        exchange.Start(kTurn, answering ? 0ms : 1000ms);
        if (answering) exchange.Connected(1000ms);
        exchange.Tick(3000ms);  // exactly on the deadline is still in time
        EXPECT_TRUE(exchange.Running());
        exchange.Tick(3001ms);
        ExpectFailure(answering ? Kind::NoAnswer : Kind::Unreachable);
    }
}

TEST_F(ExchangeTest, EventsAfterTheDeadlineCountAsTooLate) {
    exchange.Start(kTurn, 0ms);
    // Each event is checked against the deadline before it is acted on, so the result does not
    // hang on whether the timer or the socket is served first.
    exchange.Connected(2001ms);  // before the timer came
    ExpectFailure(Kind::Unreachable);

    AwaitingAnswerAt(kTurn, 0ms);
    // A complete and correct answer is still refused when it comes 1 ms late.
    Receive("RPRT 0\n", 2001ms);
    ExpectFailure(Kind::NoAnswer);

    AwaitingAnswerAt(kAsk, 0ms);
    Receive("351.00\n", 1999ms);
    // In time, this close would be a lost connection; past the deadline, the missing answer takes
    // precedence. The line received at 1999 has not moved the deadline.
    exchange.Closed(2001ms);
    ExpectFailure(Kind::NoAnswer);
}

TEST_F(ExchangeTest, BrokenConnectionsBeforeAndAfterConnecting) {
    // The step reached decides how a broken connection is told: Unreachable before Connected,
    // ConnectionLost after it, whether the socket failed or was closed.
    exchange.Start(kTurn, 0ms);
    exchange.SocketFailed();  // refused, unknown name
    ExpectFailure(Kind::Unreachable);

    exchange.Start(kTurn, 0ms);
    exchange.Closed(10ms);
    ExpectFailure(Kind::Unreachable);

    AwaitingAnswerAt(kTurn, 0ms);
    exchange.SocketFailed();  // reset
    ExpectFailure(Kind::ConnectionLost);

    AwaitingAnswerAt(kTurn, 0ms);
    // Without its line end this is an unfinished answer, not a garbled one, so the close decides
    // the failure.
    Receive("RPRT", 5ms);
    exchange.Closed(10ms);
    ExpectFailure(Kind::ConnectionLost);

    // After the whole answer the end of the connection changes nothing.
    AwaitingAnswerAt(kTurn, 0ms);
    Receive("RPRT 0\n", 5ms);
    exchange.Closed(10ms);
    exchange.SocketFailed();
    // The answer was due by 2000, but a finished exchange has no deadline left to miss.
    exchange.Tick(10000ms);
    EXPECT_EQ(exchange.Current(), Step::Done);
}

TEST(RotatorMessages, TextsForTheUser) {
    const RotatorAddress address{"rotor.example.org", 4600};
    const struct {
        Kind kind;
        int code;
        const char* text;
    } failures[] = {
        {Kind::Unreachable, 0, "Rotor unter rotor.example.org:4600 nicht erreichbar"},
        {Kind::Refused, -8, "Rotor meldet Fehler -8"},
        {Kind::NoAnswer, 0, "Rotor antwortet nicht"},
        {Kind::Garbled, 0, "Rotor antwortet unverständlich"},
        {Kind::ConnectionLost, 0, "Verbindung zum Rotor abgebrochen"},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(RotatorFailureMessage({f.kind, f.code}, address), f.text);
    }
    // An address left at its defaults names localhost and port 4533.
    EXPECT_EQ(RotatorFailureMessage({Kind::Unreachable, 0}, RotatorAddress{}),
              "Rotor unter localhost:4533 nicht erreichbar");

    // The position is rounded to whole degrees for the text: 350.5 gives 351, and -0.4 gives 0
    // without a minus sign.
    RotatorOutcome asked{address, RotatorCommand::AskPosition(), std::nullopt, {350.5, -0.4}, std::nullopt};
    EXPECT_EQ(RotatorOutcomeMessage(asked), "Rotor unter rotor.example.org:4600 erreichbar: Azimut 351°, Elevation 0°");
    // The position is still set, but a failure outranks it and only the failure is told.
    asked.Failure = RotatorFailure{Kind::NoAnswer, 0};
    EXPECT_EQ(RotatorOutcomeMessage(asked), "Rotor antwortet nicht");
    // A turn that succeeded has nothing to report, so its text is empty.
    EXPECT_EQ(RotatorOutcomeMessage({address, RotatorCommand::TurnTo(10), std::nullopt, {}, std::nullopt}), "");
}
