/*
 * Loads ws2_32.dll on the first call of Winsock(), fills a table of function pointers from it and
 * starts version 1.1. The outcome is kept in one static object: later calls return the same table,
 * or throw the same error again without another attempt.
 */
#include "platform/net/Winsock.h"

#include "platform/DllFunction.h"

namespace {

class LoadedWinsock {
public:
    LoadedWinsock() {
        const HMODULE m = library_.Get();
        // The chain stops at the first function not found, so the table may be partly filled;
        // Api() never hands it out in that state.
        const bool loaded =
            FindDllFunction(m, api_.Startup, "WSAStartup") && FindDllFunction(m, api_.Cleanup, "WSACleanup") &&
            FindDllFunction(m, api_.GetLastError, "WSAGetLastError") &&
            FindDllFunction(m, api_.AsyncGetHostByName, "WSAAsyncGetHostByName") &&
            FindDllFunction(m, api_.CancelAsyncRequest, "WSACancelAsyncRequest") &&
            FindDllFunction(m, api_.AsyncSelect, "WSAAsyncSelect") && FindDllFunction(m, api_.InetAddr, "inet_addr") &&
            FindDllFunction(m, api_.Socket, "socket") && FindDllFunction(m, api_.Connect, "connect") &&
            FindDllFunction(m, api_.Send, "send") && FindDllFunction(m, api_.Recv, "recv") &&
            FindDllFunction(m, api_.CloseSocket, "closesocket");
        if (!loaded) {
            error_ = WSASYSNOTREADY;
            return;
        }
        WSADATA data;
        // WSAStartup returns its error code directly, and 0 means success.
        error_ = api_.Startup(MAKEWORD(1, 1), &data);
    }
    LoadedWinsock(const LoadedWinsock&) = delete;
    LoadedWinsock& operator=(const LoadedWinsock&) = delete;
    ~LoadedWinsock() {
        // WSACleanup must pair with a successful WSAStartup; after a failed lookup its pointer may
        // still be null.
        if (error_ == 0) api_.Cleanup();
    }

    const WinsockApi& Api() const {
        // The constructor stores its error instead of throwing, because a static whose constructor
        // throws would be constructed anew at the next call.
        if (error_ != 0) throw NetworkUnavailable(error_);
        return api_;
    }

private:
    ModuleHandle library_{LoadLibraryA("ws2_32.dll")};
    WinsockApi api_;
    int error_ = 0;
};

}  // namespace

const WinsockApi& Winsock() {
    static const LoadedWinsock winsock;
    return winsock.Api();
}

// A socket exists only after Winsock() has answered.
void handles::CloseSocket(UINT_PTR socket) { Winsock().CloseSocket(static_cast<SOCKET>(socket)); }
