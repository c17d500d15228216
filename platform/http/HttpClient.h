#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/http/HttpError.h"
#include "platform/http/HttpTransfer.h"
#include "platform/net/Connection.h"

// HTTP/1.0 client over one asynchronous connection (platform/net). Get
// starts a request and returns; the thread's own message loop drives it, as
// it drives the windows, and the outcome comes to a callback. Everything
// runs on the thread that made the client, which must run a message loop.
class HttpClient : private Connection::Events {
public:
    // How a request ended: no failure, or the step's failure with its message.
    using Done = std::function<void(const std::optional<HttpFailure>&)>;

    HttpClient();
    ~HttpClient();  // a running request is given up without a report
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    int TimeoutMs = 2000;  // for each watched step; 0 switches the watchdog off
    std::size_t MaxBody = ResponseReader::kDefaultMaxBodyBytes;
    // After pieces of the body have been appended to Body(). A failure it
    // raises ends the request (Abandoned).
    std::function<void()> OnBodyPiece;

    // Fetches url ("http://host[:80]/path?query"). Returns false, changing
    // nothing, while a request runs. Otherwise done is called once, from
    // the message loop and never from within Get, after the connection is
    // closed; it must not raise. Get itself lets the name lookup and the
    // connection go on for a short head start before it returns, so that
    // the caller's slow work afterwards overlaps with the server's answer.
    bool Get(const std::string& url, Done done);

    const std::string& Body() const { return transfer_.Body(); }      // emptied when a body begins
    const std::string& Header() const { return transfer_.Header(); }  // emptied when a header begins
    bool Busy() const { return static_cast<bool>(done_); }

private:
    void OnAddressFound() override;
    void OnConnected() override;
    void OnReceived(const char* data, std::size_t size) override;
    bool Reading() const override { return transfer_.Running(); }
    void OnClosed() override;
    void OnFailed(ConnectionFailure failure, int code) override;
    void OnDeadline() override;
    void Settle() override;

    HttpTransfer transfer_;
    Done done_;  // set while a request runs
    std::string request_;
    std::size_t undelivered_ = 0;  // body bytes not yet told to OnBodyPiece
    bool starting_ = false;        // within Get: nothing is reported
    Connection connection_;
};
