#pragma once

#include <cstddef>
#include <string>

#include "platform/http/ResponseReader.h"

// The line the news window shows alone when the news server's name could
// not be resolved, the one failure of a news request the user is told about.
inline constexpr char kNewsNoConnectionLine[] = "° Keine Verbindung zum Server...";

// The news window's whole text for the body received so far: the body up
// to its first NUL with every CR LF, lone CR and lone LF as CR LF, then on
// a line of its own "° <n> Byte empfangen.", n being the length of that
// text with each line break counted as two.
std::string NewsMemoText(const std::string& body);

// Room the news window's text needs for the largest body the client
// delivers: every byte a line break, plus the count line.
inline constexpr std::size_t kNewsMemoLimit = 2 * ResponseReader::kDefaultMaxBodyBytes + 64;
