#pragma once

// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "platform/net/Socket.h"

// The Windows Sockets functions the program uses, taken from ws2_32.dll
// when the first connection needs them, so that the program starts without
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
// NetworkUnavailable when that is not possible.
const WinsockApi& Winsock();

