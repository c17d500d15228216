#include "platform/rotator/RotatorClient.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/http/Winsock.h"
#include "platform/rotator/RotatorExchange.h"
#include "platform/rotator/RotatorMessages.h"

namespace {

using Millis = RotatorExchange::Millis;
using Step = RotatorExchange::Step;

// The command is begun from the message loop, so that a report never comes
// from within Send; wParam is the command's number.
constexpr UINT kBeginMessage = WM_APP + 1;
constexpr UINT kLookupMessage = WM_APP + 2;
// Each connection gets its own message number, so that events still queued
// for an abandoned socket are not taken for a new socket with the same handle.
constexpr UINT kSocketMessageFirst = WM_APP + 0x100;
constexpr UINT kSocketMessageCount = 0x100;
constexpr UINT_PTR kDeadlineTimer = 1;
constexpr int kReadBufferBytes = 256;
constexpr char kWindowClass[] = "GitterpeilRotatorClient";

Millis Now() { return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch()); }

// Port in network byte order, without calling into ws2_32.dll for it.
u_short NetworkOrder(int port) {
    const auto p = static_cast<u_short>(port);
    return static_cast<u_short>((p >> 8) | (p << 8));
}

// One name lookup's answer buffer. The system writes into it until the
// lookup's message arrives, also after a cancel that did not take, so it
// lives until then.
struct Lookup {
    HANDLE Task;
    std::unique_ptr<char[]> Buffer;
};

}  // namespace

class RotatorClient::Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void Send(const RotatorAddress& address, const RotatorCommand& command, Report report);
    void Abandon();
    bool Busy() const { return pending_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void EnsureWindow();
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Begin();
    void OnLookup(HANDLE task, int error);
    void Connect(u_long address);
    void OnSocket(int event, int error);
    void SendCommand();
    bool ReadAvailable();
    void ArmTimer();
    void Finish();
    void Settle();

    HWND window_ = nullptr;
    RotatorExchange exchange_;
    RotatorAddress address_;
    Report report_;
    bool pending_ = false;  // a command was sent and is neither reported nor abandoned
    WPARAM number_ = 0;     // of the latest command
    SocketHandle socket_;
    UINT socketMessage_ = kSocketMessageFirst;
    std::vector<Lookup> lookups_;
    HANDLE currentLookup_ = nullptr;
    std::optional<Millis> armedDeadline_;
};

RotatorClient::Connection::~Connection() {
    Abandon();
    if (window_) {
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // Answers that may still be written: the buffers outlive this object.
    for (auto& lookup : lookups_) lookup.Buffer.release();
}

void RotatorClient::Connection::EnsureWindow() {
    if (window_) return;
    static const ATOM windowClass = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kWindowClass;
        return RegisterClassA(&wc);
    }();
    if (windowClass) {
        window_ =
            CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), this);
    }
    if (!window_) throw std::runtime_error(kRotatorClientBrokenMessage);
}

void RotatorClient::Connection::Send(const RotatorAddress& address, const RotatorCommand& command, Report report) {
    EnsureWindow();
    Abandon();
    address_ = address;
    report_ = std::move(report);
    exchange_.Start(command, Now());
    if (!PostMessageA(window_, kBeginMessage, ++number_, 0)) {
        report_ = nullptr;
        throw std::runtime_error(kRotatorClientBrokenMessage);
    }
    pending_ = true;
    ArmTimer();
}

// Closes the command's connection; whatever of it is still queued is
// recognised as stale and dropped.
void RotatorClient::Connection::Abandon() {
    if (!pending_) return;
    pending_ = false;
    report_ = nullptr;
    Finish();
}

LRESULT CALLBACK RotatorClient::Connection::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Connection*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self || !self->Handle(message, wParam, lParam)) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Last, as the report may send the next command or end this client.
    self->Settle();
    return 0;
}

// False for a message that is not the client's.
bool RotatorClient::Connection::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool socketMessage = message >= kSocketMessageFirst && message < kSocketMessageFirst + kSocketMessageCount;
    if (message != kBeginMessage && message != kLookupMessage && message != WM_TIMER && !socketMessage) return false;
    // Nothing may unwind through the system's dispatch; a failure here
    // (out of memory) ends the command like a broken connection.
    try {
        if (message == kBeginMessage) {
            if (pending_ && wParam == number_) Begin();
        } else if (message == kLookupMessage) {
            OnLookup(reinterpret_cast<HANDLE>(wParam), WSAGETASYNCERROR(lParam));
        } else if (message == WM_TIMER) {
            armedDeadline_.reset();
            exchange_.Tick(Now());
        } else if (message == socketMessage_ && static_cast<SOCKET>(wParam) == socket_.Get() && socket_) {
            OnSocket(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        }
    } catch (...) {
        exchange_.SocketFailed();
    }
    return true;
}

void RotatorClient::Connection::Begin() {
    if (exchange_.Current() != Step::Connect) return;
    const WinsockApi* ws;
    try {
        ws = &Winsock();
    } catch (const std::exception&) {
        exchange_.SocketFailed();  // no network on this computer
        return;
    }
    const u_long numeric = ws->InetAddr(address_.Host.c_str());
    if (numeric != INADDR_NONE) {
        Connect(numeric);
        return;
    }
    auto buffer = std::make_unique<char[]>(MAXGETHOSTSTRUCT);
    HANDLE task =
        ws->AsyncGetHostByName(window_, kLookupMessage, address_.Host.c_str(), buffer.get(), MAXGETHOSTSTRUCT);
    if (!task) {
        exchange_.SocketFailed();
        return;
    }
    lookups_.push_back({task, std::move(buffer)});
    currentLookup_ = task;
}

void RotatorClient::Connection::OnLookup(HANDLE task, int error) {
    std::unique_ptr<char[]> buffer;
    for (auto it = lookups_.begin(); it != lookups_.end(); ++it) {
        if (it->Task == task) {
            buffer = std::move(it->Buffer);
            lookups_.erase(it);
            break;
        }
    }
    if (!buffer || task != currentLookup_) return;  // a lookup given up earlier
    currentLookup_ = nullptr;
    if (exchange_.Current() != Step::Connect) return;

    const auto* host = reinterpret_cast<const hostent*>(buffer.get());
    if (error != 0 || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list ||
        !host->h_addr_list[0]) {
        exchange_.SocketFailed();
        return;
    }
    u_long address;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    Connect(address);
}

void RotatorClient::Connection::Connect(u_long address) {
    const WinsockApi& ws = Winsock();
    socket_.Reset(ws.Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!socket_) {
        exchange_.SocketFailed();
        return;
    }
    static UINT connections = 0;
    socketMessage_ = kSocketMessageFirst + (++connections % kSocketMessageCount);
    if (ws.AsyncSelect(socket_.Get(), window_, socketMessage_, FD_CONNECT | FD_READ | FD_CLOSE) == SOCKET_ERROR) {
        exchange_.SocketFailed();
        return;
    }
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = NetworkOrder(address_.Port);
    server.sin_addr.s_addr = address;
    if (ws.Connect(socket_.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) == SOCKET_ERROR &&
        ws.GetLastError() != WSAEWOULDBLOCK) {
        exchange_.SocketFailed();
    }
}

void RotatorClient::Connection::OnSocket(int event, int error) {
    switch (event) {
        case FD_CONNECT:
            if (error != 0) {
                exchange_.SocketFailed();
            } else {
                exchange_.Connected(Now());
                SendCommand();
            }
            break;
        case FD_READ:
            if (error != 0) {
                exchange_.SocketFailed();
            } else if (ReadAvailable()) {
                exchange_.Closed(Now());
            }
            break;
        case FD_CLOSE:
            // What came before the close is still to be read.
            ReadAvailable();
            if (error != 0) {
                exchange_.SocketFailed();
            } else {
                exchange_.Closed(Now());
            }
            break;
        default:
            break;
    }
}

// A command is a few bytes, which a new connection always takes at once; a
// send that would block is a failure like any other.
void RotatorClient::Connection::SendCommand() {
    if (exchange_.Current() != Step::Answer) return;
    const WinsockApi& ws = Winsock();
    const std::string line = exchange_.Command().Line();
    std::size_t sent = 0;
    while (sent < line.size()) {
        const int n = ws.Send(socket_.Get(), line.data() + sent, static_cast<int>(line.size() - sent), 0);
        if (n == SOCKET_ERROR) {
            exchange_.SocketFailed();
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// Reads what has arrived while the answer is still open; the exchange's
// bound on a line ends it for a controller that never stops sending.
// True when the controller's end of the connection was read.
bool RotatorClient::Connection::ReadAvailable() {
    const WinsockApi& ws = Winsock();
    char buffer[kReadBufferBytes];
    while (exchange_.Current() == Step::Answer) {
        const int n = ws.Recv(socket_.Get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            exchange_.Received(buffer, static_cast<std::size_t>(n), Now());
        } else if (n == 0) {
            return true;
        } else {
            if (ws.GetLastError() != WSAEWOULDBLOCK) exchange_.SocketFailed();
            break;
        }
    }
    return false;
}

void RotatorClient::Connection::ArmTimer() {
    const auto deadline = exchange_.Deadline();
    if (deadline == armedDeadline_) return;
    armedDeadline_ = deadline;
    if (!deadline) {
        KillTimer(window_, kDeadlineTimer);
        return;
    }
    // One millisecond past the deadline, since arriving exactly on it is in time.
    const auto wait = *deadline - Now() + Millis(1);
    SetTimer(window_, kDeadlineTimer, static_cast<UINT>(std::max<Millis::rep>(wait.count(), USER_TIMER_MINIMUM)),
             nullptr);
}

void RotatorClient::Connection::Finish() {
    socket_.Reset();
    KillTimer(window_, kDeadlineTimer);
    armedDeadline_.reset();
    if (currentLookup_) {
        Winsock().CancelAsyncRequest(currentLookup_);
        currentLookup_ = nullptr;
    }
}

void RotatorClient::Connection::Settle() {
    if (!pending_) return;
    if (exchange_.Running()) {
        ArmTimer();
        return;
    }
    // The connection is closed before anyone hears of the outcome.
    Finish();
    pending_ = false;
    const RotatorOutcome outcome{address_, exchange_.Command(), exchange_.Failure(), exchange_.Position()};
    const Report report = std::move(report_);
    report_ = nullptr;
    if (!report) return;
    try {
        report(outcome);
    } catch (...) {
        // The report has nobody to pass its failure to; the window guards its own.
    }
}

RotatorClient::RotatorClient() : connection_(std::make_unique<Connection>()) {}
RotatorClient::~RotatorClient() = default;

void RotatorClient::Send(const RotatorAddress& address, const RotatorCommand& command, Report report) {
    connection_->Send(address, command, std::move(report));
}

void RotatorClient::Cancel() { connection_->Abandon(); }

bool RotatorClient::Busy() const { return connection_->Busy(); }
