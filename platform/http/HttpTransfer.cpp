#include "platform/http/HttpTransfer.h"

#include "platform/http/HttpMessages.h"

namespace {

const char* TimeoutMessage(HttpTransfer::Step step) {
    switch (step) {
        case HttpTransfer::Step::Lookup:
            return kLookupTimeoutMessage;
        case HttpTransfer::Step::Connect:
            return kConnectTimeoutMessage;
        case HttpTransfer::Step::Header:
            return kHeaderAbortedMessage;
        case HttpTransfer::Step::Body:
            return kBodyAbortedMessage;
        default:
            return nullptr;
    }
}

}  // namespace

void HttpTransfer::Start(Millis now, Millis timeout, std::size_t maxBodyBytes) {
    timeout_ = timeout;
    maxBody_ = maxBodyBytes;
    failure_.clear();
    Enter(Step::Lookup, now);
}

void HttpTransfer::Enter(Step step, Millis now) {
    step_ = step;
    stepStart_ = now;
}

std::optional<HttpTransfer::Millis> HttpTransfer::Deadline() const {
    if (timeout_.count() <= 0 || !TimeoutMessage(step_)) return std::nullopt;
    return stepStart_ + timeout_;
}

// Whatever arrives after the deadline counts as not arrived in time, even
// when the timer message has not been seen yet.
bool HttpTransfer::Expired(Millis now) {
    const auto deadline = Deadline();
    if (!deadline || now <= *deadline) return false;
    Fail(TimeoutMessage(step_));
    return true;
}

void HttpTransfer::LookupDone(Millis now) {
    if (step_ != Step::Lookup || Expired(now)) return;
    Enter(Step::Connect, now);
}

void HttpTransfer::LookupFailed() {
    if (step_ == Step::Lookup) Fail(kNoAddressMessage);
}

void HttpTransfer::Connected(Millis now) {
    if (step_ != Step::Connect || Expired(now)) return;
    Enter(Step::Send, now);
}

void HttpTransfer::ConnectFailed() {
    if (step_ == Step::Connect) Fail(kConnectFailedMessage);
}

void HttpTransfer::RequestSent(Millis now) {
    if (step_ != Step::Send) return;
    reader_.Begin(maxBody_);
    Enter(Step::Header, now);
}

std::size_t HttpTransfer::Received(const char* data, std::size_t size, Millis now) {
    if ((step_ != Step::Header && step_ != Step::Body) || Expired(now)) return 0;
    const auto outcome = reader_.Take(data, size);
    // Each header line is watched from the start of its read, the body once
    // from its beginning, not again for each piece.
    if (outcome.BodyBegan) {
        Enter(Step::Body, now);
    } else if (outcome.HeaderLineEnded) {
        Enter(Step::Header, now);
    }
    if (reader_.Current() == ResponseReader::Part::Overflow) {
        Fail(reader_.HeaderOverflowed() ? kHeaderAbortedMessage : kBodyAbortedMessage);
    }
    return outcome.BodyBytes;
}

void HttpTransfer::Closed(Millis now) {
    if (Expired(now)) return;
    if (step_ == Step::Body) {
        step_ = Step::Done;
    } else if (step_ == Step::Header) {
        // No answer, or one that ended inside the header: the line read failed.
        Fail(kHeaderAbortedMessage);
    } else if (Running()) {
        Fail(kConnectFailedMessage);
    }
}

void HttpTransfer::SocketError(int code) {
    if (Running()) Fail(SocketErrorMessage(code));
}

void HttpTransfer::Fail(const std::string& message) {
    if (!Running()) return;
    step_ = Step::Failed;
    failure_ = message;
}

void HttpTransfer::Tick(Millis now) {
    if (Running()) Expired(now);
}
