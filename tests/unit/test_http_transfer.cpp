/*
 * Steers a transfer through whole requests by reporting events with made-up times, so no socket or
 * real clock is involved. A request moves through Lookup, Connect, Send, Header and Body to Done,
 * or drops out to Failed. Deadline holds the last moment at which the current step is still in
 * time, or nothing while no watch runs, and both Tick and timed events are measured against it.
 * Received bytes build up Header and Body, which outlive their request until a later one replaces
 * them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/http/HttpMessages.h"
#include "platform/http/HttpTransfer.h"

using namespace std::chrono_literals;
using Step = HttpTransfer::Step;

namespace {

// Drives a transfer on a fake clock: each helper moves the clock to the
// given moment and reports one event.
class TransferTest : public ::testing::Test {
   public:
    HttpTransfer transfer;

    // The 1000 is the body limit in bytes, which the overflow test counts on. With the default
    // timeout a watched step that begins at t has its deadline at t + 2000 ms.
    void StartAt(HttpTransfer::Millis t, HttpTransfer::Millis timeout = 2000ms) { transfer.Start(t, timeout, 1000); }
    // Lookup, connect and send all at t.
    void ReadingHeaderAt(HttpTransfer::Millis t) {
        StartAt(t);
        transfer.LookupDone(t);
        transfer.Connected(t);
        transfer.RequestSent(t);
    }
    // The result counts body bytes only; header bytes in the same piece are left out.
    std::size_t Receive(const std::string& text, HttpTransfer::Millis t) {
        return transfer.Received(text.data(), text.size(), t);
    }
    // Fits only kinds with a fixed text. A socket error carries its number in the message, so its
    // test compares the text itself.
    void ExpectFailed(HttpFailureKind kind) {
        EXPECT_EQ(transfer.Current(), Step::Failed);
        EXPECT_FALSE(transfer.Running());
        EXPECT_EQ(transfer.Failure().Kind, kind);
        EXPECT_EQ(transfer.Failure().Message, Failure(kind).Message);
        EXPECT_FALSE(transfer.Deadline());
    }
};

}  // namespace

TEST_F(TransferTest, WholeRequestWithoutFailure) {
    StartAt(100ms);
    EXPECT_EQ(transfer.Current(), Step::Lookup);
    transfer.LookupDone(300ms);
    EXPECT_EQ(transfer.Current(), Step::Connect);
    transfer.Connected(400ms);
    EXPECT_EQ(transfer.Current(), Step::Send);
    EXPECT_FALSE(transfer.Deadline());  // sending is not watched
    transfer.RequestSent(400ms);
    EXPECT_EQ(transfer.Current(), Step::Header);
    EXPECT_EQ(transfer.Header(), "");
    // Content-Length claims 1, yet all ten bytes of "zwei Teile" are kept: the close ends the
    // body, not the announced length.
    EXPECT_EQ(Receive("HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nzwei", 500ms), 4u);
    EXPECT_EQ(Receive(" Teile", 600ms), 6u);
    EXPECT_EQ(transfer.Current(), Step::Body);
    transfer.Closed(700ms);
    EXPECT_EQ(transfer.Current(), Step::Done);
    EXPECT_FALSE(transfer.Running());
    EXPECT_EQ(transfer.Body(), "zwei Teile");
    EXPECT_EQ(transfer.Header(), "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\n");
    EXPECT_FALSE(transfer.Deadline());
}

TEST_F(TransferTest, EachWatchedStepFailsOneMillisecondAfterItsDeadline) {
    // The lambdas capture nothing, which lets them convert to plain function pointers; the fixture
    // reaches them as an argument instead.
    struct Case {
        const char* step;
        void (*reach)(TransferTest&);  // brings the transfer into the step at 1000 ms
        HttpFailureKind failure;
    };
    const Case cases[] = {
        {"lookup", [](TransferTest& t) { t.StartAt(1000ms); }, HttpFailureKind::LookupTimeout},
        {"connect",
         [](TransferTest& t) {
             // Lookup begins at 0 ms and connect at 1000 ms, so a deadline of 3000 ms proves that
             // connect gets its own full time and not the rest of the lookup's.
             t.StartAt(0ms);
             t.transfer.LookupDone(1000ms);
         },
         HttpFailureKind::ConnectTimeout},
        {"header", [](TransferTest& t) { t.ReadingHeaderAt(1000ms); }, HttpFailureKind::HeaderAborted},
        {"body",
         [](TransferTest& t) {
             t.ReadingHeaderAt(0ms);
             t.Receive("HTTP/1.0 200 OK\r\n\r\n", 1000ms);
         },
         HttpFailureKind::BodyAborted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Each case starts from a fresh transfer, so the failure of the case before can't show
        // through.
        transfer = HttpTransfer();
        c.reach(*this);
        // Must be an ASSERT, since the next line dereferences the deadline.
        ASSERT_TRUE(transfer.Deadline());
        EXPECT_EQ(*transfer.Deadline(), 3000ms);
        transfer.Tick(3000ms);  // exactly on the deadline is still in time
        EXPECT_TRUE(transfer.Running());
        transfer.Tick(3001ms);
        ExpectFailed(c.failure);
    }
}

TEST_F(TransferTest, EachHeaderLineHasItsOwnTime) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\nX-A: ", 1500ms);  // the status line took 1500 ms
    EXPECT_EQ(*transfer.Deadline(), 3500ms);      // the next line is watched from 1500 ms on
    // This line ends 100 ms before its deadline and moves it to 3400 + 2000 = 5400 ms. The header
    // as a whole may therefore take far longer than one timeout, as long as each line is in time.
    Receive("1\r\n", 3400ms);
    EXPECT_EQ(*transfer.Deadline(), 5400ms);
    Receive("\r\nText", 5300ms);
    EXPECT_EQ(transfer.Current(), Step::Body);
    EXPECT_EQ(transfer.Body(), "Text");
}

TEST_F(TransferTest, HeaderLineArrivingLateFails) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 2", 1000ms);  // half a line does not restart the watch
    EXPECT_EQ(*transfer.Deadline(), 2000ms);
    // The deadline is checked before the bytes are taken. This piece would complete the header and
    // begin a body, but 2001 ms is past 2000 ms, so all of it is dropped and the initial body text
    // stays.
    EXPECT_EQ(Receive("00 OK\r\n\r\nText", 2001ms), 0u);
    ExpectFailed(HttpFailureKind::HeaderAborted);
    EXPECT_EQ(transfer.Body(), "Default.htm");
}

// Unlike the header, where each finished line renews the time, the body has one timeout for all of
// it, counted from its beginning: 500 + 2000 = 2500 ms.
TEST_F(TransferTest, BodyWatchIsNotRestartedByData) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nA", 500ms);
    EXPECT_EQ(Receive("B", 1500ms), 1u);
    EXPECT_EQ(Receive("C", 2500ms), 1u);
    EXPECT_EQ(*transfer.Deadline(), 2500ms);
    EXPECT_EQ(Receive("D", 2501ms), 0u);  // too late: not appended
    ExpectFailed(HttpFailureKind::BodyAborted);
    EXPECT_EQ(transfer.Body(), "ABC");  // what came in time stays
}

TEST_F(TransferTest, CloseAfterTheDeadlineIsATimeout) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nA", 0ms);
    // A close during the body normally means Done, but the passed deadline is looked at first.
    transfer.Closed(2001ms);
    ExpectFailed(HttpFailureKind::BodyAborted);
}

TEST_F(TransferTest, TimeOutZeroSwitchesTheWatchdogOff) {
    // Zero means no deadline at all, not one that runs out at once.
    StartAt(0ms, 0ms);
    EXPECT_FALSE(transfer.Deadline());
    transfer.Tick(1000000ms);
    transfer.LookupDone(1000000ms);
    transfer.Connected(2000000ms);
    transfer.RequestSent(2000000ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nspaet", 9000000ms);
    EXPECT_FALSE(transfer.Deadline());
    transfer.Closed(99000000ms);
    EXPECT_EQ(transfer.Current(), Step::Done);
    EXPECT_EQ(transfer.Body(), "spaet");
}

TEST_F(TransferTest, HowEachStepFails) {
    struct Case {
        const char* why;
        void (*run)(TransferTest&);
        HttpFailureKind failure;
    };
    // No deadline has passed in these cases, so the failure comes from the event and the step it
    // meets. A close before the empty line gives the same kind as a header line that is too late.
    const Case cases[] = {
        {"lookup answered with an error", [](TransferTest& t) {
             t.StartAt(0ms);
             t.transfer.LookupFailed();
         },
         HttpFailureKind::NoAddress},
        {"connection refused", [](TransferTest& t) {
             t.StartAt(0ms);
             t.transfer.LookupDone(0ms);
             t.transfer.ConnectFailed();
         },
         HttpFailureKind::ConnectFailed},
        {"closed without any answer", [](TransferTest& t) {
             t.ReadingHeaderAt(0ms);
             t.transfer.Closed(10ms);
         },
         HttpFailureKind::HeaderAborted},
        {"closed inside the header", [](TransferTest& t) {
             t.ReadingHeaderAt(0ms);
             t.Receive("HTTP/1.0 200 OK\r\nX: unvollst", 0ms);
             t.transfer.Closed(10ms);
         },
         HttpFailureKind::HeaderAborted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        transfer = HttpTransfer();
        c.run(*this);
        ExpectFailed(c.failure);
    }
}

TEST_F(TransferTest, SocketErrorKeepsTheBodySoFar) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nTeil", 0ms);
    transfer.SocketError(10054);
    EXPECT_EQ(transfer.Current(), Step::Failed);
    EXPECT_EQ(transfer.Failure().Kind, HttpFailureKind::SocketError);
    EXPECT_EQ(transfer.Failure().Message, "10054: Connection reset by peer");
    EXPECT_EQ(transfer.Body(), "Teil");
}

// The empty line alone begins the body and empties it, so a close right after it is a success and
// not an aborted header.
TEST_F(TransferTest, CloseRightAfterTheHeaderEndsWithAnEmptyBody) {
    ReadingHeaderAt(0ms);
    EXPECT_EQ(Receive("HTTP/1.0 204 No Content\r\n\r\n", 0ms), 0u);
    transfer.Closed(10ms);
    EXPECT_EQ(transfer.Current(), Step::Done);
    EXPECT_EQ(transfer.Body(), "");
}

TEST_F(TransferTest, OverflowFailsKeepingWhatWasTaken) {
    ReadingHeaderAt(0ms);  // body limit 1000
    Receive("HTTP/1.0 200 OK\r\n\r\n", 0ms);
    // Header bytes don't count towards the body limit: 999 of 1000 are used here, which leaves
    // room for the "b" but not for the "c".
    EXPECT_EQ(Receive(std::string(999, 'a'), 1ms), 999u);
    EXPECT_EQ(Receive("bc", 2ms), 1u);  // the byte that fits is still delivered
    ExpectFailed(HttpFailureKind::BodyAborted);
    EXPECT_EQ(transfer.Body(), std::string(999, 'a') + "b");

    // The same transfer is started again out of Failed. The junk has no line break, so the size
    // limit has to stop it.
    ReadingHeaderAt(0ms);
    Receive(std::string(ResponseReader::kMaxHeaderBytes + 1, 'h'), 1ms);
    ExpectFailed(HttpFailureKind::HeaderAborted);
}

// Done is final until the next Start; otherwise the late LookupFailed or SocketError would turn a
// complete answer into a failure.
TEST_F(TransferTest, EventsAfterTheEndChangeNothing) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nfertig", 0ms);
    transfer.Closed(1ms);
    EXPECT_EQ(Receive("nachzuegler", 2ms), 0u);
    transfer.SocketError(10054);
    transfer.Tick(99999ms);
    transfer.LookupFailed();
    EXPECT_EQ(transfer.Current(), Step::Done);
    EXPECT_EQ(transfer.Body(), "fertig");
}

TEST_F(TransferTest, NextRequestKeepsTheOldBodyUntilItsBodyBegins) {
    ReadingHeaderAt(0ms);
    Receive("HTTP/1.0 200 OK\r\n\r\nalte News", 0ms);
    transfer.Closed(1ms);

    StartAt(10ms);
    transfer.LookupFailed();  // a failed lookup leaves both texts alone
    EXPECT_EQ(transfer.Body(), "alte News");
    EXPECT_EQ(transfer.Header(), "HTTP/1.0 200 OK\r\n\r\n");

    // The header is empty once the request is sent, while the old body stays readable until the
    // empty line arrives at 40 ms.
    ReadingHeaderAt(20ms);
    EXPECT_EQ(transfer.Header(), "");
    Receive("HTTP/1.0 200 OK\r\n", 30ms);
    EXPECT_EQ(transfer.Body(), "alte News");
    Receive("\r\n", 40ms);
    EXPECT_EQ(transfer.Body(), "");
}
