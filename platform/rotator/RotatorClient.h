#pragma once

#include <functional>
#include <memory>

#include "platform/net/Connection.h"
#include "platform/rotator/RotatorCommand.h"
#include "platform/rotator/RotatorExchange.h"

// Sends one command at a time to a rotator controller (one TCP connection
// per command) without blocking the caller: the thread's own message loop
// drives it, as it drives the windows, and the outcome comes back through
// the report function. Everything happens on the thread that made the
// client, which must run a message loop.
class RotatorClient : private Connection::Events {
public:
    // Called once per command that is not abandoned, from the message loop,
    // after the connection is closed. It may show a message box or send the
    // next command; it must not raise.
    using Report = std::function<void(const RotatorOutcome&)>;

    RotatorClient();
    ~RotatorClient();  // a running command is abandoned
    RotatorClient(const RotatorClient&) = delete;
    RotatorClient& operator=(const RotatorClient&) = delete;

    // Returns at once; the report comes later, never from within Send. A
    // command still running is abandoned: its connection is closed, and it
    // is never reported. Raises std::runtime_error only when the client's
    // message window cannot be made or reached
    // (kRotatorClientBrokenMessage).
    void Send(const RotatorAddress& address, const RotatorCommand& command, Report report);

    // Abandons the running command, if any, without a report.
    void Cancel();

    bool Busy() const { return static_cast<bool>(report_); }

private:
    void OnWake() override;
    void OnConnected() override;
    void OnReceived(const char* data, std::size_t size) override;
    bool Reading() const override { return exchange_.Current() == RotatorExchange::Step::Answer; }
    void OnClosed() override;
    void OnFailed(ConnectionFailure failure, int code) override;
    void OnDeadline() override;
    void Settle() override;

    RotatorExchange exchange_;
    RotatorAddress address_;
    Report report_;  // set while a command is sent and neither reported nor abandoned
    Connection connection_;
};
