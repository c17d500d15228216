#pragma once

#include <stdexcept>
#include <string>

// What went wrong with a request. The program reacts to NoAddress; the
// others end a request without a trace.
enum class HttpFailureKind {
    NoAddress,       // the host name was not resolved to an address
    LookupTimeout,   // the name lookup did not answer in time
    ConnectTimeout,  // the connection was not made in time
    ConnectFailed,   // refused or failed
    HeaderAborted,   // a header line did not arrive in time, or never
    BodyAborted,     // the body was not complete in time
    SocketError,     // any other Windows Sockets error
    Abandoned,       // given up because the program is ending
    Busy,            // a request was already running
    BadAddress,      // not an address the client serves
};

// A failed step: its kind and the message that goes with it.
struct HttpFailure {
    HttpFailureKind Kind;
    std::string Message;
};

// A failed request; what() is the failure's message.
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const HttpFailure& failure) : std::runtime_error(failure.Message), kind_(failure.Kind) {}
    HttpFailureKind Kind() const { return kind_; }

private:
    HttpFailureKind kind_;
};
