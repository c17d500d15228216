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
// lines of degrees (azimuth, then elevation), or "RPRT -<n>". Every line
// ends with LF (a CR before it is allowed) and is at most kMaxLineBytes
// long. Anything else, or a longer line, fails the command as garbled at
// once. Bytes after the whole answer are not looked at.
class RotatorExchange {
public:
    using Millis = std::chrono::milliseconds;

    static constexpr Millis kConnectTimeout{2000};  // from Start, a name lookup included
    static constexpr Millis kAnswerTimeout{2000};   // from Connected to the whole answer
    static constexpr std::size_t kMaxLineBytes = 64;

    enum class Step { Idle, Connect, Answer, Done, Failed };

    void Start(const RotatorCommand& command, Millis now);
    // The connection stands; Command().Line() is sent now.
    void Connected(Millis now);
    void Received(const char* data, std::size_t size, Millis now);
    // The controller closed its end.
    void Closed(Millis now);
    // Lookup, refusal or any other socket error: before the connection
    // stood the controller is unreachable, after it the connection is lost.
    void SocketFailed();
    // The deadline timer came.
    void Tick(Millis now);

    Step Current() const { return step_; }
    bool Running() const { return step_ == Step::Connect || step_ == Step::Answer; }
    // The moment after which the current step has failed; none when not running.
    std::optional<Millis> Deadline() const;

    const RotatorCommand& Command() const { return command_; }
    const std::optional<RotatorFailure>& Failure() const { return failure_; }
    // The answer to AskPosition, once Done.
    const RotatorPosition& Position() const { return position_; }

private:
    void Enter(Step step, Millis now);
    bool Expired(Millis now);
    void Fail(RotatorFailureKind kind, int code = 0);
    void TakeLine(std::string line);

    RotatorCommand command_;
    Step step_ = Step::Idle;
    Millis stepStart_{0};
    std::string line_;
    int linesTaken_ = 0;
    RotatorPosition position_;
    std::optional<RotatorFailure> failure_;
};
