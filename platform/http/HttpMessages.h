#pragma once

#include <string>

// Failure messages of the HTTP client. The news window reacts to
// kNoAddressMessage; the others end a request without a trace.
inline constexpr char kNoAddressMessage[] = "Null Externe Adresse";
inline constexpr char kLookupTimeoutMessage[] = "Zeitüberschreitung bei Host-Lookup";
inline constexpr char kConnectTimeoutMessage[] = "Zeitüberschreitung bei Verbindung";
inline constexpr char kConnectFailedMessage[] = "Verbindung fehlgeschlagen";
inline constexpr char kHeaderAbortedMessage[] = "Socket-readln abgebrochen";
inline constexpr char kBodyAbortedMessage[] = "Socket-Capture abgebrochen";
// A running request given up because the program is ending.
inline constexpr char kAbandonedMessage[] = "Übertragung abgebrochen";

// "<number>: <description>" for a Windows Sockets error number, or
// "Unbekannte Fehlernummer <number>" for a number without a description.
std::string SocketErrorMessage(int code);

// Get was called while a request was running; the running one goes on.
inline constexpr char kBusyMessage[] = "Anfrage läuft bereits";
