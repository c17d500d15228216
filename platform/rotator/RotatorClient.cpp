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
    Cancel();
    address_ = address;
    exchange_.Start(command, Now());
    // Begun from the message loop, so that a report never comes from within Send.
    if (!connection_.Wake()) throw std::runtime_error(kRotatorClientBrokenMessage);
    report_ = std::move(report);
    connection_.FollowDeadline(exchange_.Deadline());
}

// Closes the command's connection; whatever of it is still queued is
// recognised as stale and dropped.
void RotatorClient::Cancel() {
    report_ = nullptr;
    connection_.Close();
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
    exchange_.Connected(Now());
    if (exchange_.Current() == Step::Answer && connection_.Send(exchange_.Command().Line())) exchange_.SocketFailed();
}

void RotatorClient::OnReceived(const char* data, std::size_t size) { exchange_.Received(data, size, Now()); }

void RotatorClient::OnClosed() { exchange_.Closed(Now()); }

void RotatorClient::OnFailed(ConnectionFailure, int) { exchange_.SocketFailed(); }

void RotatorClient::OnDeadline() { exchange_.Tick(Now()); }

void RotatorClient::Settle() {
    if (!report_) return;
    if (exchange_.Running()) {
        connection_.FollowDeadline(exchange_.Deadline());
        return;
    }
    // The connection is closed before anyone hears of the outcome.
    connection_.Close();
    const RotatorOutcome outcome{address_, exchange_.Command(), exchange_.Failure(), exchange_.Position()};
    const Report report = std::move(report_);
    report_ = nullptr;
    try {
        report(outcome);
    } catch (...) {
        // The report has nobody to pass its failure to; the window guards its own.
    }
}
