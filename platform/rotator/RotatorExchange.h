#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/rotator/RotatorCommand.h"

// One command's way through the line protocol of a rotator controller and
// its deadlines, without any I/O: the transport tells what happened and
// when, and asks what to send, until when to wait and how it ended.
//
// Answers come from the network and are taken only in their documented
// forms: "RPRT 0" or "RPRT -<n>" for a turn or stop; for a position two
// lines of degrees (azimuth, then elevation), or "RPRT -<n>"; for the
// limits (\dump_state) the protocol's version and the model, then either
// four lines of degrees (version 0) or lines "name=value" up to "done".
// Every line ends with LF (a CR before it is allowed) and is at most
// kMaxLineBytes long. Anything else, a longer line or a position the
// controller cannot stand at (see PossiblePosition), fails the command as
// garbled at once. Bytes after the whole answer are not looked at.
class RotatorExchange {
public:
    using Millis = std::chrono::milliseconds;

    static constexpr Millis kConnectTimeout{2000};  // from Start, a name lookup included
    static constexpr Millis kAnswerTimeout{2000};   // from sending to the whole answer, for each line sent
    static constexpr std::size_t kMaxLineBytes = 64;
    static constexpr int kMaxLimitLines = 40;

    enum class Step { Idle, Connect, Limits, Answer, Done, Failed };

    // What is known of the connection when a command starts.
    struct Link {
        bool Standing = false;   // it stands from an earlier command: the command goes out at once
        bool AskLimits = false;  // the controller's limits are read first, once the connection stands
        std::optional<RotatorLimits> Limits;  // read earlier on this connection
    };

    void Start(const RotatorCommand& command, Millis now, const Link& link);
    // On a new connection, without asking for the limits.
    void Start(const RotatorCommand& command, Millis now);
    // The connection stands; what Outgoing() gives is sent now.
    void Connected(Millis now);
    // The line to send now, once: the limits' question or the command.
    std::string TakeOutgoing();
    void Received(const char* data, std::size_t size, Millis now);
    // The controller closed its end.
    void Closed(Millis now);
    // Lookup, refusal or any other socket error: before the connection
    // stood the controller is unreachable, after it the connection is lost.
    void SocketFailed();
    // The deadline timer came.
    void Tick(Millis now);

    Step Current() const { return step_; }
    bool Running() const { return step_ == Step::Connect || step_ == Step::Limits || step_ == Step::Answer; }
    // Sent, and its answer not yet whole.
    bool Awaiting() const { return step_ == Step::Limits || step_ == Step::Answer; }
    // The moment after which the current step has failed; none when not running.
    std::optional<Millis> Deadline() const;

    const RotatorCommand& Command() const { return command_; }
    const std::optional<RotatorFailure>& Failure() const { return failure_; }
    // The answer to AskPosition, once Done.
    const RotatorPosition& Position() const { return position_; }
    // The controller's limits, as read on this connection; none when it
    // did not tell them.
    const std::optional<RotatorLimits>& Limits() const { return limits_; }

private:
    void Enter(Step step, Millis now);
    bool Expired(Millis now);
    void Fail(RotatorFailureKind kind, int code = 0);
    void TakeLine(std::string line, Millis now);
    void TakeLimitsLine(const std::string& line, Millis now);
    void LimitsRead(bool complete, Millis now);
    void SendCommand(Millis now);

    RotatorCommand command_;
    Step step_ = Step::Idle;
    Millis stepStart_{0};
    std::string line_;
    int linesTaken_ = 0;
    RotatorPosition position_;
    std::optional<RotatorLimits> limits_;
    RotatorLimits reading_;  // the limits as they come
    int limitsVersion_ = 0;
    unsigned limitsGiven_ = 0;  // a bit for each of the four limits read
    bool askLimits_ = false;
    std::string outgoing_;
    std::optional<RotatorFailure> failure_;
};
