#pragma once

// What the users of a connection see of Windows Sockets, without
// winsock2.h (which must come before windows.h wherever it is included).

#include <windows.h>

#include <stdexcept>

#include "platform/Handles.h"

// Windows Sockets cannot be used: the library is missing, could not be
// started, or the connection's message window could not be made. Code is
// the Windows Sockets or system error number.
class NetworkUnavailable : public std::runtime_error {
public:
    explicit NetworkUnavailable(int code) : std::runtime_error("network unavailable"), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

namespace handles {
// Through ws2_32.dll, loaded when the first connection needed it.
void CloseSocket(UINT_PTR socket);
}  // namespace handles

// A SOCKET; ~0 is INVALID_SOCKET.
using SocketHandle = Owned<UINT_PTR, &handles::CloseSocket, ~UINT_PTR{0}>;
