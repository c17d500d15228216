// winsock2.h must come before windows.h.
#include "platform/net/Winsock.h"

#include "platform/net/Connection.h"

#include <cstring>

namespace {

constexpr UINT kLookupMessage = WM_APP + 1;
constexpr UINT kWakeMessage = WM_APP + 2;
// Socket events come as one of these, a new one for each connection, so
// that events still queued for a closed socket are not taken for a new
// socket with the same handle.
constexpr UINT kSocketMessageFirst = WM_APP + 0x100;
constexpr UINT kSocketMessageCount = 0x100;
constexpr UINT_PTR kDeadlineTimer = 1;
constexpr int kReadBufferBytes = 16 * 1024;

UINT NextSocketMessage() {
    // Shared by every connection, so that two in a row differ too.
    static UINT connections = 0;
    return kSocketMessageFirst + (++connections % kSocketMessageCount);
}

}  // namespace

// Name lookups with WSAAsyncGetHostByName, of which only the latest counts.
// An answer buffer is kept until its lookup's message has come, since the
// system may write into it until then, even after a cancel that did not
// take; what is still out when this object ends is left to the system.
class Connection::Lookups {
public:
    ~Lookups() {
        for (auto& lookup : lookups_) lookup.Buffer.release();
    }

    bool Start(HWND window, const std::string& host) {
        auto buffer = std::make_unique<char[]>(MAXGETHOSTSTRUCT);
        lookups_.reserve(lookups_.size() + 1);
        HANDLE task = Winsock().AsyncGetHostByName(window, kLookupMessage, host.c_str(), buffer.get(), MAXGETHOSTSTRUCT);
        if (!task) return false;
        lookups_.push_back({task, std::move(buffer)});
        current_ = task;
        return true;
    }

    enum class Answer { Stale, Failed, Found };
    // For the lookup's message: Stale for a lookup given up earlier, else
    // whether an IPv4 address (network byte order) was found.
    Answer Take(WPARAM wParam, LPARAM lParam, u_long& address) {
        const auto task = reinterpret_cast<HANDLE>(wParam);
        std::unique_ptr<char[]> buffer;
        for (auto it = lookups_.begin(); it != lookups_.end(); ++it) {
            if (it->Task == task) {
                buffer = std::move(it->Buffer);
                lookups_.erase(it);
                break;
            }
        }
        if (!buffer || task != current_) return Answer::Stale;
        current_ = nullptr;
        const auto* host = reinterpret_cast<const hostent*>(buffer.get());
        if (WSAGETASYNCERROR(lParam) != 0 || host->h_addrtype != AF_INET || host->h_length != 4 ||
            !host->h_addr_list || !host->h_addr_list[0]) {
            return Answer::Failed;
        }
        std::memcpy(&address, host->h_addr_list[0], sizeof address);
        return Answer::Found;
    }

    void Cancel() {
        if (!current_) return;
        Winsock().CancelAsyncRequest(current_);
        current_ = nullptr;
    }

private:
    struct Lookup {
        HANDLE Task;
        std::unique_ptr<char[]> Buffer;
    };
    std::vector<Lookup> lookups_;
    HANDLE current_ = nullptr;
};

Connection::Connection(const char* windowClass, Events& events)
    : events_(events), windowClass_(windowClass), lookups_(std::make_unique<Lookups>()), timer_(kDeadlineTimer) {}

Connection::~Connection() { Close(); }

bool Connection::Prepare() { return window_.Create(windowClass_, WindowProc, this); }

void Connection::Open(const std::string& host, int port) {
    const WinsockApi& ws = Winsock();
    if (!Prepare()) throw NetworkUnavailable(static_cast<int>(GetLastError()));
    Close();
    port_ = port;
    const u_long numeric = ws.InetAddr(host.c_str());
    if (numeric != INADDR_NONE) {
        events_.OnAddressFound();
        Connect(numeric);
    } else if (lookups_->Start(window_.Get(), host)) {
        looking_ = true;
    } else {
        events_.OnFailed(ConnectionFailure::NoAddress, 0);
    }
}

void Connection::Connect(unsigned long address) {
    const WinsockApi& ws = Winsock();
    socketMessage_ = NextSocketMessage();
    socket_.Reset(ws.Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!socket_ ||
        ws.AsyncSelect(socket_.Get(), window_.Get(), socketMessage_, FD_CONNECT | FD_READ | FD_CLOSE) == SOCKET_ERROR) {
        events_.OnFailed(ConnectionFailure::SocketError, ws.GetLastError());
        return;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    // Network byte order, without calling into ws2_32.dll for it.
    const auto p = static_cast<u_short>(port_);
    server.sin_port = static_cast<u_short>((p >> 8) | (p << 8));
    server.sin_addr.s_addr = address;
    if (ws.Connect(socket_.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) == SOCKET_ERROR &&
        ws.GetLastError() != WSAEWOULDBLOCK) {
        events_.OnFailed(ConnectionFailure::NotConnected, ws.GetLastError());
    }
}

std::optional<int> Connection::Send(const std::string& text) {
    const WinsockApi& ws = Winsock();
    std::size_t sent = 0;
    while (sent < text.size()) {
        const int n = ws.Send(socket_.Get(), text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (n == SOCKET_ERROR) return ws.GetLastError();
        sent += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

void Connection::Close() {
    socket_.Reset();
    connected_ = false;
    if (window_.Get()) timer_.Follow(window_.Get(), std::nullopt);
    if (looking_) lookups_->Cancel();
    looking_ = false;
}

void Connection::FollowDeadline(std::optional<Millis> deadline) {
    if (window_.Get()) timer_.Follow(window_.Get(), deadline);
}

bool Connection::Wake() { return Prepare() && PostMessageA(window_.Get(), kWakeMessage, ++wakes_, 0); }

void Connection::HeadStart(Millis budget, const std::function<bool()>& done) {
    const Millis end = Now() + budget;
    while (!done()) {
        MSG msg;
        if (PeekMessageW(&msg, window_.Get(), 0, 0, PM_REMOVE)) {
            DispatchMessageW(&msg);
            continue;
        }
        const Millis left = end - Now();
        if (left.count() <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_POSTMESSAGE | QS_TIMER);
    }
}

LRESULT CALLBACK Connection::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Connection*>(MessageWindow::Owner(hwnd, message, lParam));
    if (!self || !self->Handle(message, wParam, lParam)) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Last, as the user may report, open the next connection or end this one.
    self->events_.Settle();
    return 0;
}

// False for a message that is not the connection's.
bool Connection::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kLookupMessage && message != kWakeMessage && message != WM_TIMER && message != socketMessage_)
        return false;
    // Nothing may unwind through the system's dispatch.
    try {
        if (message == kWakeMessage) {
            if (wParam == wakes_) events_.OnWake();
        } else if (message == kLookupMessage) {
            OnLookup(wParam, lParam);
        } else if (message == WM_TIMER) {
            if (wParam == timer_.Id()) timer_.Fired();
            events_.OnDeadline();
        } else if (socket_ && static_cast<SOCKET>(wParam) == socket_.Get()) {
            OnSocket(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        }
    } catch (...) {
        events_.OnFailed(ConnectionFailure::HandlerFailed, 0);
    }
    return true;
}

void Connection::OnLookup(WPARAM wParam, LPARAM lParam) {
    u_long address;
    const auto answer = lookups_->Take(wParam, lParam, address);
    if (answer == Lookups::Answer::Stale || !looking_) return;  // a lookup given up earlier
    looking_ = false;
    if (answer == Lookups::Answer::Failed) {
        events_.OnFailed(ConnectionFailure::NoAddress, 0);
        return;
    }
    events_.OnAddressFound();
    // The user may have given up meanwhile: its events close the connection.
    Connect(address);
}

void Connection::OnSocket(int event, int error) {
    switch (event) {
        case FD_CONNECT:
            if (error != 0) {
                events_.OnFailed(ConnectionFailure::NotConnected, error);
            } else {
                connected_ = true;
                events_.OnConnected();
            }
            break;
        case FD_READ:
            if (error != 0) {
                events_.OnFailed(ConnectionFailure::SocketError, error);
            } else if (ReadAvailable()) {
                events_.OnClosed();
            }
            break;
        case FD_CLOSE:
            // What the peer sent before closing is still to be read; a reset
            // connection fails after that.
            ReadAvailable();
            if (error != 0) {
                events_.OnFailed(ConnectionFailure::SocketError, error);
            } else {
                events_.OnClosed();
            }
            break;
        default:
            break;
    }
}

// Reads all that has arrived while the user wants it; its bounds on what
// it takes end a peer that never stops sending.
bool Connection::ReadAvailable() {
    const WinsockApi& ws = Winsock();
    char buffer[kReadBufferBytes];
    while (socket_ && events_.Reading()) {
        const int n = ws.Recv(socket_.Get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            events_.OnReceived(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) return true;
        if (const int error = ws.GetLastError(); error != WSAEWOULDBLOCK)
            events_.OnFailed(ConnectionFailure::SocketError, error);
        break;
    }
    return false;
}
