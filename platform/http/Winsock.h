#pragma once

// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "platform/Handles.h"
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The Windows Sockets functions the HTTP client uses, taken from ws2_32.dll
// when the first request needs them, so that the program starts without
// loading the network library. Version 1.1 is asked for.
struct WinsockApi {
    decltype(&::WSAStartup) Startup = nullptr;
    decltype(&::WSACleanup) Cleanup = nullptr;
    decltype(&::WSAGetLastError) GetLastError = nullptr;
    decltype(&::WSAAsyncGetHostByName) AsyncGetHostByName = nullptr;
    decltype(&::WSACancelAsyncRequest) CancelAsyncRequest = nullptr;
    decltype(&::WSAAsyncSelect) AsyncSelect = nullptr;
    decltype(&::inet_addr) InetAddr = nullptr;
    decltype(&::socket) Socket = nullptr;
    decltype(&::connect) Connect = nullptr;
    decltype(&::send) Send = nullptr;
    decltype(&::recv) Recv = nullptr;
    decltype(&::closesocket) CloseSocket = nullptr;
};

// Loads and starts Windows Sockets once for the program's life. Raises
// HttpError with the error's message when that is not possible.
const WinsockApi& Winsock();

// SocketHandle (platform/Handles.h) closes its socket through this layer.
// The pieces of a transport that is driven by window messages (Windows
// Sockets' asynchronous mode) on the thread that uses it.

// A hidden message-only window whose procedure finds its owner object: the
// owner is kept in GWLP_USERDATA from WM_NCCREATE on. Each class name is
// registered once, with the procedure of its first Create.
class MessageWindow {
public:
    MessageWindow() = default;
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow();  // the owner is forgotten first: no message reaches it after

    // Makes the window unless it exists; false when it cannot be made.
    bool Create(const char* className, WNDPROC procedure, void* owner);
    HWND Get() const { return hwnd_; }

    // For the procedure: the owner given to Create, or nullptr.
    static void* Owner(HWND hwnd, UINT message, LPARAM lParam);

private:
    HWND hwnd_ = nullptr;
};

// Message numbers for socket events, a new one for each connection, so that
// events still queued for a closed socket are not taken for a new socket
// with the same handle.
class SocketMessages {
public:
    SocketMessages(UINT first, UINT count) : first_(first), count_(count), current_(first) {}
    UINT Next();
    UINT Current() const { return current_; }
    bool Contains(UINT message) const { return message >= first_ && message < first_ + count_; }

private:
    UINT first_, count_, current_;
};

// Name lookups with WSAAsyncGetHostByName, of which only the latest counts.
// An answer buffer is kept until its lookup's message has come, since the
// system may write into it until then, even after a cancel that did not
// take; what is still out when this object ends is left to the system.
class HostLookups {
public:
    HostLookups() = default;
    HostLookups(const HostLookups&) = delete;
    HostLookups& operator=(const HostLookups&) = delete;
    ~HostLookups();

    // Starts looking up host; its answer comes to window as message. False
    // when the lookup could not be started.
    bool Start(HWND window, UINT message, const std::string& host);

    enum class Answer { Stale, Failed, Found };
    // For the lookup's message: Stale for a lookup given up earlier, else
    // whether an IPv4 address (network byte order) was found.
    Answer Take(WPARAM wParam, LPARAM lParam, u_long& address);

    // Gives up the latest lookup, if one is running.
    void Cancel();

private:
    struct Lookup {
        HANDLE Task;
        std::unique_ptr<char[]> Buffer;
    };
    std::vector<Lookup> lookups_;
    HANDLE current_ = nullptr;
};

// Makes a TCP socket whose events (connect, read, close) come to window as
// message, and starts connecting it to an IPv4 address (network byte order)
// and port. When that fails at once, says where: the socket could not be
// made ready (the error to read from Winsock().GetLastError), or the
// connection was refused at once.
enum class ConnectStart { Started, SocketFailed, Refused };
ConnectStart StartConnect(SocketHandle& socket, HWND window, UINT message, u_long address, int port);

// Sends all of text. Meant for a few bytes on a fresh connection, which
// always takes them at once: a send that would block counts as failed.
bool SendAll(SOCKET socket, const std::string& text);

// A window timer kept set to fire just after a deadline: arriving exactly
// on the deadline is in time.
class DeadlineTimer {
public:
    using Millis = std::chrono::milliseconds;

    explicit DeadlineTimer(UINT_PTR id) : id_(id) {}

    // Milliseconds on the steady clock, the time the deadlines are given in.
    static Millis Now();

    // Sets, moves or kills the timer to match the deadline (none: killed).
    void Follow(HWND window, std::optional<Millis> deadline);
    // WM_TIMER with this id came; the next Follow sets it again.
    void Fired() { armed_.reset(); }
    UINT_PTR Id() const { return id_; }

private:
    UINT_PTR id_;
    std::optional<Millis> armed_;  // the deadline the timer is set for
    bool running_ = false;         // set, fired or not, and not killed since
};
