#include "platform/rotator/RotatorClient.h"

#include <stdexcept>

#include "platform/rotator/RotatorMessages.h"

namespace {

using Step = RotatorExchange::Step;

constexpr char kWindowClass[] = "GitterpeilRotatorClient";

RotatorExchange::Millis Now() { return Connection::Now(); }

}  // namespace

RotatorClient::RotatorClient() : connection_(kWindowClass, *this) {}

RotatorClient::~RotatorClient() = default;

void RotatorClient::Send(const RotatorAddress& address, const RotatorCommand& command, Report report) {
    if (!connection_.Prepare()) throw std::runtime_error(kRotatorClientBrokenMessage);
    // A running command cannot be taken back: its answer would still come.
    if (report_) Cancel();
    const bool reuse = standing_ && !lost_ && address.Host == address_.Host && address.Port == address_.Port;
    if (!reuse) Drop();
    address_ = address;
    exchange_.Start(command, Now(), {reuse, !reuse, limits_});
    // Begun from the message loop, so that a report never comes from within Send.
    if (!connection_.Wake()) throw std::runtime_error(kRotatorClientBrokenMessage);
    standing_ = false;
    report_ = std::move(report);
    connection_.FollowDeadline(exchange_.Deadline());
}

void RotatorClient::Cancel() {
    report_ = nullptr;
    Drop();
}

// Closes the connection; whatever of it is still queued is recognised as
// stale and dropped.
void RotatorClient::Drop() {
    connection_.Close();
    standing_ = false;
    lost_ = false;
    limits_.reset();
}

void RotatorClient::OnWake() {
    if (!report_ || exchange_.Current() != Step::Connect) return;
    try {
        connection_.Open(address_.Host, address_.Port);
    } catch (const NetworkUnavailable&) {
        exchange_.SocketFailed();  // no network on this computer
    }
}

void RotatorClient::OnConnected() {
    if (report_) exchange_.Connected(Now());
}

// While no command runs, whatever comes is unasked for: the connection is
// given up.
bool RotatorClient::Reading() const { return report_ ? exchange_.Awaiting() : standing_ && !lost_; }

void RotatorClient::OnReceived(const char* data, std::size_t size) {
    if (report_) {
        exchange_.Received(data, size, Now());
    } else {
        lost_ = true;
    }
}

void RotatorClient::OnClosed() {
    if (report_) {
        exchange_.Closed(Now());
    } else {
        lost_ = true;
    }
}

void RotatorClient::OnFailed(ConnectionFailure, int) {
    if (report_) {
        exchange_.SocketFailed();
    } else {
        lost_ = true;
    }
}

void RotatorClient::OnDeadline() { exchange_.Tick(Now()); }

void RotatorClient::Settle() {
    if (!report_) {
        if (!lost_) return;
        Drop();
        if (!OnLost) return;
        try {
            OnLost();
        } catch (...) {
            // Nobody to pass it to; the window guards its own.
        }
        return;
    }
    if (exchange_.Running()) {
        // The limits' question, or the command once the connection stands or the limits are read.
        const std::string line = exchange_.TakeOutgoing();
        if (!line.empty() && connection_.Send(line)) exchange_.SocketFailed();
    }
    if (exchange_.Running()) {
        connection_.FollowDeadline(exchange_.Deadline());
        return;
    }
    // An answer, even a refusal, leaves the connection for the next
    // command; any other failure closes it before anyone hears of it.
    const std::optional<RotatorFailure>& failure = exchange_.Failure();
    if (!failure || failure->Kind == RotatorFailureKind::Refused) {
        connection_.FollowDeadline(std::nullopt);
        standing_ = true;
        limits_ = exchange_.Limits();
    } else {
        Drop();
    }
    const RotatorOutcome outcome{address_, exchange_.Command(), failure, exchange_.Position(), exchange_.Limits()};
    const Report report = std::move(report_);
    report_ = nullptr;
    try {
        report(outcome);
    } catch (...) {
        // The report has nobody to pass its failure to; the window guards its own.
    }
}
