#include "platform/http/Winsock.h"

#include "platform/http/HttpError.h"
#include "platform/http/HttpMessages.h"

namespace {

class Library {
public:
    Library() : module_(LoadLibraryA("ws2_32.dll")) {}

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
    LoadedWinsock() {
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
        error_ = api_.Startup(MAKEWORD(1, 1), &data);
    }
    LoadedWinsock(const LoadedWinsock&) = delete;
    LoadedWinsock& operator=(const LoadedWinsock&) = delete;
    ~LoadedWinsock() {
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
