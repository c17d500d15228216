#pragma once

// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "platform/Handles.h"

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
