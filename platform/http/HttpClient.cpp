#include "platform/http/HttpClient.h"

#include <exception>
#include <optional>
#include <string>

#include "platform/http/HttpMessages.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpTransfer.h"
#include "platform/http/HttpUrl.h"
#include "platform/http/Winsock.h"

namespace {

using Millis = HttpTransfer::Millis;

constexpr UINT kLookupMessage = WM_APP + 1;
constexpr UINT kSocketMessageFirst = WM_APP + 0x100;
constexpr UINT kSocketMessageCount = 0x100;
constexpr UINT_PTR kWatchdogTimer = 1;
// How long the caller's work may wait for the request to go out: a name
// known to the machine and a near server take far less, a slow name
// server would keep the caller waiting for longer than a user should.
constexpr Millis kHeadStart{30};
constexpr int kReadBufferBytes = 16 * 1024;
constexpr char kWindowClass[] = "GitterpeilHttpClient";
constexpr int kHttpPort = 80;

Millis Now() { return DeadlineTimer::Now(); }

}  // namespace

class HttpClient::Connection {
public:
    explicit Connection(HttpClient& owner) : owner_(owner) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Finish(); }

    HttpTransfer Transfer;
    bool Busy = false;
    std::exception_ptr HandlerError;

    void Begin(const HttpUrl& url, int timeoutMs, std::size_t maxBody);
    void Abandon(const HttpFailure& failure);
    // Brings socket, lookup and timer in line with the transfer's step.
    void Settle();
    // Handles only this connection's own messages (lookup, socket, timer)
    // until the request has been sent, the transfer ended, or the budget
    // is spent: a quick lookup and connection then go on while the caller
    // does its slow work. Nothing of the program's other messages is taken.
    void HeadStart(Millis budget);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnLookup(WPARAM wParam, LPARAM lParam);
    void OnSocket(int event, int error);
    void Connect(u_long address);
    void SendRequest();
    bool ReadAvailable();
    void Deliver(std::size_t bodyBytes);
    void Finish();

    HttpClient& owner_;
    // First, so that it is destroyed last, after the socket whose events it receives.
    MessageWindow window_;
    SocketHandle socket_;
    SocketMessages socketMessages_{kSocketMessageFirst, kSocketMessageCount};
    HostLookups lookups_;
    DeadlineTimer watchdog_{kWatchdogTimer};
    std::string request_;
};

LRESULT CALLBACK HttpClient::Connection::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Connection*>(MessageWindow::Owner(hwnd, message, lParam));
    const bool ours = message == kLookupMessage || message == WM_TIMER || (self && self->socketMessages_.Contains(message));
    if (!self || !ours) return DefWindowProcA(hwnd, message, wParam, lParam);

    // Nothing may unwind through the system's dispatch: a failure here ends
    // the transfer and is raised again by Get.
    try {
        if (message == kLookupMessage) {
            self->OnLookup(wParam, lParam);
        } else if (message == WM_TIMER) {
            if (wParam == self->watchdog_.Id()) self->watchdog_.Fired();
            self->Transfer.Tick(Now());
        } else if (message == self->socketMessages_.Current() && self->socket_ &&
                   static_cast<SOCKET>(wParam) == self->socket_.Get()) {
            self->OnSocket(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
        }
    } catch (...) {
        if (!self->HandlerError) self->HandlerError = std::current_exception();
        self->Transfer.Fail(Failure(HttpFailureKind::Abandoned));
    }
    self->Settle();
    return 0;
}

void HttpClient::Connection::Begin(const HttpUrl& url, int timeoutMs, std::size_t maxBody) {
    const WinsockApi& ws = Winsock();
    if (!window_.Create(kWindowClass, WindowProc, this)) throw HttpError(SocketFailure(static_cast<int>(GetLastError())));
    HandlerError = nullptr;
    request_ = HttpRequestText(url.Host, url.PathAndQuery);
    Transfer.Start(Now(), Millis(timeoutMs > 0 ? timeoutMs : 0), maxBody);

    const u_long numeric = ws.InetAddr(url.Host.c_str());
    if (numeric != INADDR_NONE) {
        Transfer.LookupDone(Now());
        Connect(numeric);
    } else if (!lookups_.Start(window_.Get(), kLookupMessage, url.Host)) {
        Transfer.LookupFailed();
    }
}

void HttpClient::Connection::OnLookup(WPARAM wParam, LPARAM lParam) {
    u_long address;
    const auto answer = lookups_.Take(wParam, lParam, address);
    if (answer == HostLookups::Answer::Stale) return;  // a lookup given up earlier
    if (answer == HostLookups::Answer::Failed) {
        Transfer.LookupFailed();
        return;
    }
    Transfer.LookupDone(Now());
    if (Transfer.Current() == HttpTransfer::Step::Connect) Connect(address);
}

void HttpClient::Connection::Connect(u_long address) {
    switch (StartConnect(socket_, window_.Get(), socketMessages_.Next(), address, kHttpPort)) {
        case ConnectStart::Started:
            break;
        case ConnectStart::SocketFailed:
            Transfer.SocketError(Winsock().GetLastError());
            break;
        case ConnectStart::Refused:
            Transfer.ConnectFailed();
            break;
    }
}

void HttpClient::Connection::OnSocket(int event, int error) {
    switch (event) {
        case FD_CONNECT:
            if (error != 0) {
                Transfer.ConnectFailed();
            } else {
                Transfer.Connected(Now());
                SendRequest();
            }
            break;
        case FD_READ:
            if (error != 0) {
                Transfer.SocketError(error);
            } else if (ReadAvailable()) {
                Transfer.Closed(Now());
            }
            break;
        case FD_CLOSE:
            // What the server sent before closing is still to be read; a
            // reset connection fails after that.
            ReadAvailable();
            if (error != 0) {
                Transfer.SocketError(error);
            } else {
                Transfer.Closed(Now());
            }
            break;
        default:
            break;
    }
}

// The request is a few hundred bytes, which a new connection always takes
// at once; a send that would block is a failure like any other.
void HttpClient::Connection::SendRequest() {
    if (Transfer.Current() != HttpTransfer::Step::Send) return;
    if (!SendAll(socket_.Get(), request_)) {
        Transfer.SocketError(Winsock().GetLastError());
        return;
    }
    Transfer.RequestSent(Now());
}

// Reads all that has arrived (the answer's size limits bound it) and shows
// it as one piece: showing costs far more than reading, and the body's
// watchdog would otherwise count the showing of earlier pieces against
// data that had long arrived. Returns true when the server's end of the
// connection was read.
bool HttpClient::Connection::ReadAvailable() {
    const WinsockApi& ws = Winsock();
    char buffer[kReadBufferBytes];
    std::size_t bodyBytes = 0;
    bool ended = false;
    while (Transfer.Running()) {
        const int n = ws.Recv(socket_.Get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            bodyBytes += Transfer.Received(buffer, static_cast<std::size_t>(n), Now());
            continue;
        }
        if (n == 0) {
            ended = true;
        } else if (const int error = ws.GetLastError(); error != WSAEWOULDBLOCK) {
            Transfer.SocketError(error);
        }
        break;
    }
    Deliver(bodyBytes);
    return ended;
}

void HttpClient::Connection::Deliver(std::size_t bodyBytes) {
    if (bodyBytes > 0 && owner_.OnPacketRecvd) owner_.OnPacketRecvd();
}

void HttpClient::Connection::HeadStart(Millis budget) {
    const Millis end = Now() + budget;
    for (;;) {
        const HttpTransfer::Step step = Transfer.Current();
        if (step != HttpTransfer::Step::Lookup && step != HttpTransfer::Step::Connect) return;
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

void HttpClient::Connection::Abandon(const HttpFailure& failure) {
    Transfer.Fail(failure);
    Settle();
}

void HttpClient::Connection::Settle() {
    if (!Transfer.Running()) {
        Finish();
        return;
    }
    watchdog_.Follow(window_.Get(), Transfer.Deadline());
}

// The connection is closed after every request, failed or not.
void HttpClient::Connection::Finish() {
    socket_.Reset();
    if (window_.Get()) watchdog_.Follow(window_.Get(), std::nullopt);
    lookups_.Cancel();
}

HttpClient::HttpClient() : connection_(std::make_unique<Connection>(*this)), alive_(std::make_shared<bool>(true)) {}

HttpClient::~HttpClient() { *alive_ = false; }

const std::string& HttpClient::Body() const { return connection_->Transfer.Body(); }
const std::string& HttpClient::Header() const { return connection_->Transfer.Header(); }
bool HttpClient::Busy() const { return connection_->Busy; }

void HttpClient::Get(const std::string& url, const std::function<void()>& whileWaiting) {
    Connection& connection = *connection_;
    // The caller's work runs exactly once, also when the request fails before it is under way.
    bool ranCallerWork = false;
    const auto runCallerWork = [&] {
        if (ranCallerWork || !whileWaiting) return;
        ranCallerWork = true;
        whileWaiting();
    };
    HttpUrl target;
    try {
        if (connection.Busy) throw HttpError(Failure(HttpFailureKind::Busy));
        target = ParseHttpUrl(url);
    } catch (...) {
        runCallerWork();
        throw;
    }

    // Busy ends with Get, and nothing of the transfer stays open on any way
    // out, unless this client was destroyed while waiting.
    const std::shared_ptr<bool> alive = alive_;
    struct BusyScope {
        Connection& connection;
        const std::shared_ptr<bool>& alive;
        ~BusyScope() {
            if (!*alive) return;
            connection.Abandon(Failure(HttpFailureKind::Abandoned));
            connection.Busy = false;
        }
    } busy{connection, alive};
    connection.Busy = true;

    try {
        connection.Begin(target, TimeOut, MaxBody);
        connection.Settle();
        if (whileWaiting) connection.HeadStart(kHeadStart);
    } catch (...) {
        runCallerWork();
        throw;
    }
    runCallerWork();
    while (connection.Transfer.Running()) {
        MSG msg;
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: leave the quit to the main loop and unwind.
            PostQuitMessage(static_cast<int>(msg.wParam));
            connection.Abandon(Failure(HttpFailureKind::Abandoned));
            break;
        }
        if (got == -1) {
            connection.Abandon(SocketFailure(static_cast<int>(GetLastError())));
            break;
        }
        if (!PreTranslateMessage || !PreTranslateMessage(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!*alive) throw HttpError(Failure(HttpFailureKind::Abandoned));
    }
    if (connection.HandlerError) {
        std::exception_ptr error = connection.HandlerError;
        connection.HandlerError = nullptr;
        std::rethrow_exception(error);
    }
    if (connection.Transfer.Current() == HttpTransfer::Step::Failed) {
        throw HttpError(connection.Transfer.Failure());
    }
}
