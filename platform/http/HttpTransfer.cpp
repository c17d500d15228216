#include "platform/http/HttpTransfer.h"

#include "platform/http/HttpMessages.h"

namespace {

// How a watched step fails when its time is up; none for unwatched steps.
std::optional<HttpFailureKind> TimeoutFailure(HttpTransfer::Step step) {
    switch (step) {
        case HttpTransfer::Step::Lookup:
            return HttpFailureKind::LookupTimeout;
        case HttpTransfer::Step::Connect:
            return HttpFailureKind::ConnectTimeout;
        case HttpTransfer::Step::Header:
            return HttpFailureKind::HeaderAborted;
        case HttpTransfer::Step::Body:
            return HttpFailureKind::BodyAborted;
        default:
            return std::nullopt;
    }
}

}  // namespace

void HttpTransfer::Start(Millis now, Millis timeout, std::size_t maxBodyBytes) {
    timeout_ = timeout;
    maxBody_ = maxBodyBytes;
    failure_ = HttpFailure{HttpFailureKind::SocketError, ""};
    Enter(Step::Lookup, now);
}

void HttpTransfer::Enter(Step step, Millis now) {
    step_ = step;
    stepStart_ = now;
}

std::optional<HttpTransfer::Millis> HttpTransfer::Deadline() const {
    if (timeout_.count() <= 0 || !TimeoutFailure(step_)) return std::nullopt;
    return stepStart_ + timeout_;
}

// Whatever arrives after the deadline counts as not arrived in time, even
// when the timer message has not been seen yet.
bool HttpTransfer::Expired(Millis now) {
    const auto deadline = Deadline();
    if (!deadline || now <= *deadline) return false;
    Fail(::Failure(*TimeoutFailure(step_)));
    return true;
}

void HttpTransfer::LookupDone(Millis now) {
    if (step_ != Step::Lookup || Expired(now)) return;
    Enter(Step::Connect, now);
}

void HttpTransfer::LookupFailed() {
    if (step_ == Step::Lookup) Fail(::Failure(HttpFailureKind::NoAddress));
}

void HttpTransfer::Connected(Millis now) {
    if (step_ != Step::Connect || Expired(now)) return;
    Enter(Step::Send, now);
}

void HttpTransfer::ConnectFailed() {
    if (step_ == Step::Connect) Fail(::Failure(HttpFailureKind::ConnectFailed));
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
        Fail(::Failure(reader_.HeaderOverflowed() ? HttpFailureKind::HeaderAborted : HttpFailureKind::BodyAborted));
    }
    return outcome.BodyBytes;
}

void HttpTransfer::Closed(Millis now) {
    if (Expired(now)) return;
    if (step_ == Step::Body) {
        step_ = Step::Done;
    } else if (step_ == Step::Header) {
        // No answer, or one that ended inside the header: the line read failed.
        Fail(::Failure(HttpFailureKind::HeaderAborted));
    } else if (Running()) {
        Fail(::Failure(HttpFailureKind::ConnectFailed));
    }
}

void HttpTransfer::SocketError(int code) {
    if (Running()) Fail(SocketFailure(code));
}

void HttpTransfer::Fail(const HttpFailure& failure) {
    if (!Running()) return;
    step_ = Step::Failed;
    failure_ = failure;
}

void HttpTransfer::Tick(Millis now) {
    if (Running()) Expired(now);
}
