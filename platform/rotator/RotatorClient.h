#pragma once

#include <functional>
#include <optional>

#include "platform/net/Connection.h"
#include "platform/rotator/RotatorCommand.h"
#include "platform/rotator/RotatorExchange.h"

// Sends one command at a time to a rotator controller without blocking the
// caller: the thread's own message loop drives it, as it drives the
// windows, and the outcome comes back through the report function. The
// connection stays open for the next command to the same address; the
// controller's limits are read once on each connection, before its first
// command. Everything happens on the thread that made the client, which
// must run a message loop.
class RotatorClient : private Connection::Events {
public:
    // Called once per command that is not abandoned, from the message loop.
    // It may show a message box or send the next command; it must not raise.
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

    // Abandons the running command, if any, without a report, and closes
    // the connection.
    void Cancel();

    bool Busy() const { return static_cast<bool>(report_); }

    // The open connection ended while no command ran: the controller closed
    // it, it broke, or the controller sent what nobody asked for. Called
    // from the message loop; it must not raise.
    std::function<void()> OnLost;

private:
    void OnWake() override;
    void OnConnected() override;
    void OnReceived(const char* data, std::size_t size) override;
    bool Reading() const override;
    void OnClosed() override;
    void OnFailed(ConnectionFailure failure, int code) override;
    void OnDeadline() override;
    void Settle() override;
    void Drop();

    RotatorExchange exchange_;
    RotatorAddress address_;
    Report report_;  // set while a command is sent and neither reported nor abandoned
    bool standing_ = false;  // the connection stands, its limits read, no answer awaited
    bool lost_ = false;      // the standing connection ended
    std::optional<RotatorLimits> limits_;
    Connection connection_;
};
