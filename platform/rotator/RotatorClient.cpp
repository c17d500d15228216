#include "platform/rotator/RotatorClient.h"

#include <stdexcept>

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
constexpr UINT kSocketMessageFirst = WM_APP + 0x100;
constexpr UINT kSocketMessageCount = 0x100;
constexpr UINT_PTR kDeadlineTimer = 1;
constexpr int kReadBufferBytes = 256;
constexpr char kWindowClass[] = "GitterpeilRotatorClient";

Millis Now() { return DeadlineTimer::Now(); }

}  // namespace

class RotatorClient::Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Abandon(); }

    void Send(const RotatorAddress& address, const RotatorCommand& command, Report report);
    void Abandon();
    bool Busy() const { return pending_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Begin();
    void OnLookup(WPARAM wParam, LPARAM lParam);
    void Connect(u_long address);
    void OnSocket(int event, int error);
    bool ReadAvailable();
    void Finish();
    void Settle();

    // First, so that it is destroyed last, after the socket whose events it receives.
    MessageWindow window_;
    RotatorExchange exchange_;
    RotatorAddress address_;
    Report report_;
    bool pending_ = false;  // a command was sent and is neither reported nor abandoned
    WPARAM number_ = 0;     // of the latest command
    SocketHandle socket_;
    SocketMessages socketMessages_{kSocketMessageFirst, kSocketMessageCount};
    HostLookups lookups_;
    DeadlineTimer timer_{kDeadlineTimer};
};

void RotatorClient::Connection::Send(const RotatorAddress& address, const RotatorCommand& command, Report report) {
    if (!window_.Create(kWindowClass, WindowProc, this)) throw std::runtime_error(kRotatorClientBrokenMessage);
    Abandon();
    address_ = address;
    report_ = std::move(report);
    exchange_.Start(command, Now());
    if (!PostMessageA(window_.Get(), kBeginMessage, ++number_, 0)) {
        report_ = nullptr;
        throw std::runtime_error(kRotatorClientBrokenMessage);
    }
    pending_ = true;
    timer_.Follow(window_.Get(), exchange_.Deadline());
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
    auto* self = static_cast<Connection*>(MessageWindow::Owner(hwnd, message, lParam));
    if (!self || !self->Handle(message, wParam, lParam)) return DefWindowProcA(hwnd, message, wParam, lParam);
    // Last, as the report may send the next command or end this client.
    self->Settle();
    return 0;
}

// False for a message that is not the client's.
bool RotatorClient::Connection::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool socketMessage = socketMessages_.Contains(message);
    if (message != kBeginMessage && message != kLookupMessage && message != WM_TIMER && !socketMessage) return false;
    // Nothing may unwind through the system's dispatch; a failure here
    // (out of memory) ends the command like a broken connection.
    try {
        if (message == kBeginMessage) {
            if (pending_ && wParam == number_) Begin();
        } else if (message == kLookupMessage) {
            OnLookup(wParam, lParam);
        } else if (message == WM_TIMER) {
            if (wParam == timer_.Id()) timer_.Fired();
            exchange_.Tick(Now());
        } else if (message == socketMessages_.Current() && socket_ && static_cast<SOCKET>(wParam) == socket_.Get()) {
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
    } else if (!lookups_.Start(window_.Get(), kLookupMessage, address_.Host)) {
        exchange_.SocketFailed();
    }
}

void RotatorClient::Connection::OnLookup(WPARAM wParam, LPARAM lParam) {
    u_long address;
    const auto answer = lookups_.Take(wParam, lParam, address);
    if (answer == HostLookups::Answer::Stale || exchange_.Current() != Step::Connect) return;
    if (answer == HostLookups::Answer::Found) {
        Connect(address);
    } else {
        exchange_.SocketFailed();
    }
}

void RotatorClient::Connection::Connect(u_long address) {
    if (StartConnect(socket_, window_.Get(), socketMessages_.Next(), address, address_.Port) != ConnectStart::Started)
        exchange_.SocketFailed();
}

void RotatorClient::Connection::OnSocket(int event, int error) {
    switch (event) {
        case FD_CONNECT:
            if (error != 0) {
                exchange_.SocketFailed();
            } else {
                exchange_.Connected(Now());
                if (exchange_.Current() == Step::Answer && !SendAll(socket_.Get(), exchange_.Command().Line())) {
                    exchange_.SocketFailed();
                }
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

void RotatorClient::Connection::Finish() {
    socket_.Reset();
    timer_.Follow(window_.Get(), std::nullopt);
    lookups_.Cancel();
}

void RotatorClient::Connection::Settle() {
    if (!pending_) return;
    if (exchange_.Running()) {
        timer_.Follow(window_.Get(), exchange_.Deadline());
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
