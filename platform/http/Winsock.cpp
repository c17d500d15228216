/*
 * Loads ws2_32.dll at run time and builds on its functions the steps of a connection driven by
 * window messages. Each step reaches the function table through Winsock(), whose first call loads
 * and starts the library. HostLookups hands a name to the system, and Take later turns the posted
 * answer into an address in the form StartConnect expects. StartConnect only begins connecting:
 * the result comes to the window as a socket event, under a message number that SocketMessages can
 * supply. DeadlineTimer keeps its own state and needs only a window.
 */
#include "platform/http/Winsock.h"

#include <algorithm>
#include <cstring>

#include "platform/http/HttpError.h"
#include "platform/http/HttpMessages.h"

namespace {

class Library {
public:
    Library() : module_(LoadLibraryA("ws2_32.dll")) {}

    // The result is read from function itself, so it must be null beforehand, as the WinsockApi
    // fields are: with no module or no such export it stays null and Load returns false.
    template <typename Function>
    bool Load(Function& function, const char* name) const {
        if (module_) function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module_.Get(), name)));
        return function != nullptr;
    }

private:
    ModuleHandle module_;
};

class LoadedWinsock {
public:
    // The constructor stores a failure instead of throwing, so the static in Winsock() counts as
    // built and loading is not tried again; Api() raises the same error on each call.
    LoadedWinsock() {
        // The chain stops at the first function not found. Startup is then not called, and the
        // nonzero error_ keeps the destructor from calling Cleanup, which may be null.
        const bool loaded = library_.Load(api_.Startup, "WSAStartup") && library_.Load(api_.Cleanup, "WSACleanup") &&
                            library_.Load(api_.GetLastError, "WSAGetLastError") &&
                            library_.Load(api_.AsyncGetHostByName, "WSAAsyncGetHostByName") &&
                            library_.Load(api_.CancelAsyncRequest, "WSACancelAsyncRequest") &&
                            library_.Load(api_.AsyncSelect, "WSAAsyncSelect") &&
                            library_.Load(api_.InetAddr, "inet_addr") && library_.Load(api_.Socket, "socket") &&
                            library_.Load(api_.Connect, "connect") && library_.Load(api_.Send, "send") &&
                            library_.Load(api_.Recv, "recv") && library_.Load(api_.CloseSocket, "closesocket");
        if (!loaded) {
            error_ = WSASYSNOTREADY;
            return;
        }
        WSADATA data;
        // WSAStartup returns its error directly; WSAGetLastError cannot be relied on before a
        // successful start.
        error_ = api_.Startup(MAKEWORD(1, 1), &data);
    }
    LoadedWinsock(const LoadedWinsock&) = delete;
    LoadedWinsock& operator=(const LoadedWinsock&) = delete;
    ~LoadedWinsock() {
        // Balances a successful Startup only. library_ is destroyed after this body, so the
        // function pointer is still valid here.
        if (error_ == 0) api_.Cleanup();
    }

    const WinsockApi& Api() const {
        if (error_ != 0) throw HttpError(SocketFailure(error_));
        return api_;
    }

private:
    Library library_;
    WinsockApi api_;
    int error_ = 0;
};

}  // namespace

const WinsockApi& Winsock() {
    static const LoadedWinsock winsock;
    return winsock.Api();
}

void handles::CloseSocket(UINT_PTR socket) { Winsock().CloseSocket(static_cast<SOCKET>(socket)); }

MessageWindow::~MessageWindow() {
    if (!hwnd_) return;
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

bool MessageWindow::Create(const char* className, WNDPROC procedure, void* owner) {
    if (hwnd_) return true;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // HWND_MESSAGE keeps the window invisible and out of broadcasts. owner travels as
    // lpCreateParams, where Owner picks it up.
    hwnd_ = CreateWindowExA(0, className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, owner);
    return hwnd_ != nullptr;
}

void* MessageWindow::Owner(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Zero, and so nullptr, for messages that come before WM_NCCREATE or after the destructor
    // cleared the slot; the procedure must handle that.
    return reinterpret_cast<void*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

UINT SocketMessages::Next() {
    // Shared by every user, so that two transports in a row differ too.
    static UINT connections = 0;
    // With first_ 100 and count_ 4 the numbers run 101, 102, 103, 100, 101, so one returns only
    // after count_ calls. count_ must not be zero.
    current_ = first_ + (++connections % count_);
    return current_;
}

HostLookups::~HostLookups() {
    for (auto& lookup : lookups_) lookup.Buffer.release();
}

bool HostLookups::Start(HWND window, UINT message, const std::string& host) {
    auto buffer = std::make_unique<char[]>(MAXGETHOSTSTRUCT);
    // Room is made before the lookup starts, so that push_back cannot throw afterwards and free a
    // buffer the system is still writing to.
    lookups_.reserve(lookups_.size() + 1);
    HANDLE task = Winsock().AsyncGetHostByName(window, message, host.c_str(), buffer.get(), MAXGETHOSTSTRUCT);
    if (!task) return false;
    lookups_.push_back({task, std::move(buffer)});
    current_ = task;
    return true;
}

// The entry is removed even when the answer is stale, since its message shows that the system is
// done with the buffer. An unknown task is stale too.
HostLookups::Answer HostLookups::Take(WPARAM wParam, LPARAM lParam, u_long& address) {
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
    // The error comes first: after a failed lookup the buffer holds no usable hostent. The length
    // 4 matches the size of address copied below.
    if (WSAGETASYNCERROR(lParam) != 0 || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list ||
        !host->h_addr_list[0]) {
        return Answer::Failed;
    }
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return Answer::Found;
}

void HostLookups::Cancel() {
    if (!current_) return;
    // The entry stays in lookups_, as its message may already be queued; with current_ cleared,
    // Take reports that one as Stale.
    Winsock().CancelAsyncRequest(current_);
    current_ = nullptr;
}

ConnectStart StartConnect(SocketHandle& socket, HWND window, UINT message, u_long address, int port) {
    const WinsockApi& ws = Winsock();
    socket.Reset(ws.Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!socket) return ConnectStart::SocketFailed;
    // Must precede Connect: it also makes the socket non-blocking, so that connecting does not
    // hold up the thread.
    if (ws.AsyncSelect(socket.Get(), window, message, FD_CONNECT | FD_READ | FD_CLOSE) == SOCKET_ERROR)
        return ConnectStart::SocketFailed;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    // Network byte order, without calling into ws2_32.dll for it.
    const auto p = static_cast<u_short>(port);
    // Swaps the two bytes: port 80 is 0x0050 and becomes 0x5000.
    server.sin_port = static_cast<u_short>((p >> 8) | (p << 8));
    server.sin_addr.s_addr = address;
    // WSAEWOULDBLOCK is the usual case here: the attempt is under way and FD_CONNECT will tell how
    // it ended.
    const bool started = ws.Connect(socket.Get(), reinterpret_cast<const sockaddr*>(&server), sizeof server) !=
                             SOCKET_ERROR ||
                         ws.GetLastError() == WSAEWOULDBLOCK;
    return started ? ConnectStart::Started : ConnectStart::Refused;
}

bool SendAll(SOCKET socket, const std::string& text) {
    const WinsockApi& ws = Winsock();
    std::size_t sent = 0;
    // send may take only part: if 6 of 10 bytes go, the next call starts at offset 6 with 4 left.
    // An empty text succeeds without a call.
    while (sent < text.size()) {
        const int n = ws.Send(socket, text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (n == SOCKET_ERROR) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

DeadlineTimer::Millis DeadlineTimer::Now() {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

void DeadlineTimer::Follow(HWND window, std::optional<Millis> deadline) {
    if (!deadline) {
        // A timer that fired goes on firing until it is killed.
        if (running_) KillTimer(window, id_);
        running_ = false;
        armed_.reset();
        return;
    }
    // Makes repeated calls with an unchanged deadline cheap. Fired clears armed_, so the same
    // deadline then sets the timer again.
    if (deadline == armed_) return;
    armed_ = deadline;
    // A deadline of 5000 seen at 4800 gives 201 ms. One already past gives a negative wait, which
    // the minimum below replaces before the cast to unsigned. SetTimer with the same window and id
    // replaces the running timer.
    const auto wait = *deadline - Now() + Millis(1);
    running_ = SetTimer(window, id_, static_cast<UINT>(std::max<Millis::rep>(wait.count(), USER_TIMER_MINIMUM)),
                        nullptr) != 0;
}
