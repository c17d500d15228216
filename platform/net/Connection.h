#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/MessageWindow.h"
#include "platform/net/Socket.h"

enum class ConnectionFailure {
    NoAddress,      // the name was not found, or its lookup could not start
    NotConnected,   // the connection was refused or could not be made
    SocketError,    // any other Windows Sockets error (its number given)
    HandlerFailed,  // one of the events below raised
};

// One TCP connection to a host name or dotted IPv4 address, driven by
// window messages on the thread that made it (Windows Sockets 1.1 in
// asynchronous mode): the name lookup, the connect, reading what arrives,
// a deadline timer and closing. Its user hears of each step through
// Events, each followed by Settle, from the thread's message loop.
class Connection {
public:
    using Millis = std::chrono::milliseconds;

    class Events {
    public:
        virtual void OnAddressFound() {}
        virtual void OnConnected() = 0;
        // A piece of what the peer sent; reading goes on while Reading() holds.
        virtual void OnReceived(const char* data, std::size_t size) = 0;
        virtual bool Reading() const = 0;
        // The peer closed its end; everything it sent before came first.
        virtual void OnClosed() = 0;
        virtual void OnFailed(ConnectionFailure failure, int code) = 0;
        virtual void OnDeadline() = 0;
        virtual void OnWake() {}
        // Last after each of the above, also after a failure: the user
        // brings its deadline in line, reports, closes or ends the
        // connection. It must not raise.
        virtual void Settle() = 0;

    protected:
        ~Events() = default;
    };

    // windowClass: a class name of the user's own, so that its messages never reach another user.
    Connection(const char* windowClass, Events& events);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Makes the message window unless it exists; false when it cannot be made.
    bool Prepare();
    // Closes what is open and starts connecting to host:port. What happens
    // at once (a dotted address needs no lookup; a lookup or socket that
    // cannot start) is told to the events before it returns, without
    // Settle. Raises NetworkUnavailable when Windows Sockets or the window
    // cannot be had.
    void Open(const std::string& host, int port);
    // Sends all of text on the standing connection: a few bytes, which it
    // takes at once (a send that would block counts as failed). The Windows
    // Sockets error when it fails.
    std::optional<int> Send(const std::string& text);
    // Closes the socket, gives up the lookup and kills the deadline timer;
    // events of what was open are dropped when they come.
    void Close();
    bool IsOpen() const { return static_cast<bool>(socket_) || looking_; }
    bool Connected() const { return connected_; }

    // Sets, moves or kills (none) the timer that calls OnDeadline.
    void FollowDeadline(std::optional<Millis> deadline);
    // Posts a message that comes back as OnWake and Settle: a report from
    // the message loop rather than from within the caller. Only the latest
    // wake counts. False when it cannot be posted.
    bool Wake();
    // Handles only this connection's own messages until done() holds or
    // the budget is spent; nothing of the program's other messages is
    // taken. Lets a quick lookup and connect go on while the caller then
    // does slow work.
    void HeadStart(Millis budget, const std::function<bool()>& done);

    static Millis Now() { return DeadlineTimer::Now(); }

private:
    class Lookups;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Connect(unsigned long address);
    void OnLookup(WPARAM wParam, LPARAM lParam);
    void OnSocket(int event, int error);
    // True when the peer's end of the connection was read.
    bool ReadAvailable();

    Events& events_;
    const char* windowClass_;
    // First, so that it is destroyed last, after the socket whose events it receives.
    MessageWindow window_;
    SocketHandle socket_;
    UINT socketMessage_ = 0;
    int port_ = 0;
    bool connected_ = false;
    bool looking_ = false;
    WPARAM wakes_ = 0;
    std::unique_ptr<Lookups> lookups_;
    DeadlineTimer timer_;
};
