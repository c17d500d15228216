#pragma once

#include <string>

#include "platform/http/HttpError.h"

// The failure of a kind with its fixed message ("Null Externe Adresse",
// "Socket-readln abgebrochen", ...). SocketError has a number: see below.
HttpFailure Failure(HttpFailureKind kind);

// A Windows Sockets error: "<number>: <description>", or
// "Unbekannte Fehlernummer <number>" for a number without a description.
HttpFailure SocketFailure(int code);
std::string SocketErrorMessage(int code);
