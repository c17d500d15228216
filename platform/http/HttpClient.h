#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/http/HttpError.h"
#include "platform/http/ResponseReader.h"

struct tagMSG;

// HTTP/1.0 client over Windows Sockets 1.1 in window-message mode. Get
// returns only when the transfer is over, but keeps dispatching the
// thread's window messages while it waits, so windows repaint, move and
// close meanwhile. Everything runs on the thread that calls Get.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    int TimeOut = 2000;  // ms for each watched step; 0 switches the watchdog off
    std::size_t MaxBody = ResponseReader::kDefaultMaxBodyBytes;
    // After each piece of the body has been appended to Body().
    std::function<void()> OnPacketRecvd;
    // Lets the waiting loop treat a message as the program's main loop
    // does (dialog keys, accelerators); true when it took the message.
    std::function<bool(tagMSG&)> PreTranslateMessage;

    // Fetches url ("http://host[:80]/path?query"). Raises HttpError with
    // the step's message on failure, and also when a WM_QUIT arrives while
    // waiting: the quit is posted again and the transfer given up. An
    // exception from OnPacketRecvd ends the transfer and leaves Get too.
    // While a Get runs, a further call raises at once and changes nothing.
    // `whileWaiting` runs once the request has been sent, or once a
    // short head start of the name lookup and the connection has passed
    // (whichever comes first), so that slow work of the caller overlaps
    // with the server's answer; it also runs when the request fails before
    // that, before Get raises. Nothing of the answer is handled before it.
    void Get(const std::string& url, const std::function<void()>& whileWaiting = nullptr);

    const std::string& Body() const;    // emptied when a body begins
    const std::string& Header() const;  // emptied when a header begins
    bool Busy() const;

private:
    class Connection;
    std::unique_ptr<Connection> connection_;
    std::shared_ptr<bool> alive_;
};
