#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/http/HttpError.h"
#include "platform/http/ResponseReader.h"

// The steps of one request and their watchdog, without any I/O: the
// transport tells what happened and when, and asks what to wait for, until
// when, and how it ended. Header and Body keep their text between requests.
class HttpTransfer {
public:
    using Millis = std::chrono::milliseconds;

    enum class Step { Idle, Lookup, Connect, Send, Header, Body, Done, Failed };

    // timeout 0 switches the watchdog off.
    void Start(Millis now, Millis timeout, std::size_t maxBodyBytes = ResponseReader::kDefaultMaxBodyBytes);

    void LookupDone(Millis now);   // the address is known (or needed no lookup)
    void LookupFailed();           // the lookup answered with an error
    void Connected(Millis now);    // the connection stands; the request is to be sent
    void ConnectFailed();          // refused or failed
    void RequestSent(Millis now);  // the header of the answer is read from now on
    // A piece of the answer. Returns the number of bytes appended to Body.
    std::size_t Received(const char* data, std::size_t size, Millis now);
    void Closed(Millis now);     // the server closed the connection
    void SocketError(int code);  // any other Windows Sockets error
    void Fail(const HttpFailure& failure);
    void Tick(Millis now);  // the watchdog timer came

    Step Current() const { return step_; }
    bool Running() const { return step_ != Step::Idle && step_ != Step::Done && step_ != Step::Failed; }
    // How the last request failed; meaningful once Current() is Failed.
    const HttpFailure& Failure() const { return failure_; }
    // The moment after which the current step has failed; none while no
    // step is watched.
    std::optional<Millis> Deadline() const;

    const std::string& Header() const { return reader_.Header(); }
    const std::string& Body() const { return reader_.Body(); }

private:
    void Enter(Step step, Millis now);
    bool Expired(Millis now);

    ResponseReader reader_;
    Step step_ = Step::Idle;
    Millis timeout_{0};
    Millis stepStart_{0};
    std::size_t maxBody_ = ResponseReader::kDefaultMaxBodyBytes;
    HttpFailure failure_{HttpFailureKind::SocketError, ""};
};
